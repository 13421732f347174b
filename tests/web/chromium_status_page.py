#!/usr/bin/env python3
"""Drives Debian's headless Chromium over the DevTools protocol, as a citizen
on a phone would: opens the status page, moves through the form with the
keyboard alone (Tab, typing, Enter), and reports what the answer page shows,
with screenshots of both pages at a phone's width.

Usage: chromium_status_page.py URL PROTOCOL CODE OUTDIR
Prints one JSON object: the form's labels, the elements the Tab key reached,
the answer's title, text and address, and the screenshots' paths."""

import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True}


class DevTools:
    """A minimal WebSocket client (RFC 6455, text frames) for one DevTools target."""

    def __init__(self, ws_url):
        host_port, path = ws_url[len("ws://"):].split("/", 1)
        host, port = host_port.split(":")
        self.sock = socket.create_connection((host, int(port)), timeout=30)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /{path} HTTP/1.1\r\nHost: {host_port}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
        answer = b""
        while b"\r\n\r\n" not in answer:
            answer += self.sock.recv(4096)
        if b" 101 " not in answer.split(b"\r\n")[0]:
            raise RuntimeError("DevTools refused the WebSocket: %r" % answer[:200])
        self.buffer = answer.split(b"\r\n\r\n", 1)[1]
        self.next_id = 0
        self.events = []

    def _send(self, text):
        data = text.encode()
        header = bytearray([0x81])
        if len(data) < 126:
            header.append(0x80 | len(data))
        elif len(data) < 65536:
            header.append(0x80 | 126)
            header += struct.pack(">H", len(data))
        else:
            header.append(0x80 | 127)
            header += struct.pack(">Q", len(data))
        mask = os.urandom(4)
        self.sock.sendall(bytes(header) + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise RuntimeError("DevTools closed the connection")
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def _receive(self):
        message = b""
        while True:
            first, second = self._read(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            payload = self._read(length)
            message += payload
            if first & 0x80:
                return json.loads(message.decode())

    def call(self, method, **params):
        self.next_id += 1
        self._send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = self._receive()
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.events.append(message)

    def wait_for(self, event, timeout=20):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for i, message in enumerate(self.events):
                if message.get("method") == event:
                    del self.events[i]
                    return message
            self.events.append(self._receive())
        raise RuntimeError("no " + event)

    def evaluate(self, expression):
        return self.call("Runtime.evaluate", expression=expression, returnByValue=True)["result"].get("value")

    def key(self, key, code, text=None, keycode=0):
        down = {"type": "keyDown", "key": key, "code": code, "windowsVirtualKeyCode": keycode}
        if text:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", **down)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=keycode)

    def screenshot(self, path):
        height = self.evaluate("Math.ceil(document.documentElement.scrollHeight)")
        shot = self.call("Page.captureScreenshot", format="png", captureBeyondViewport=True,
                         clip={"x": 0, "y": 0, "width": PHONE["width"], "height": max(height, 200), "scale": 1})
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))


def main():
    url, protocol, code, outdir = sys.argv[1:5]
    browser = shutil.which("chromium") or "/usr/bin/chromium"
    profile = tempfile.mkdtemp(prefix="kalvero-chromium-")
    port_socket = socket.socket()
    port_socket.bind(("127.0.0.1", 0))
    port = port_socket.getsockname()[1]
    port_socket.close()
    chromium = subprocess.Popen(
        [browser, "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-extensions",
         "--disable-background-networking", "--disable-sync", "--lang=pt-BR", f"--user-data-dir={profile}",
         f"--remote-debugging-port={port}", "--remote-debugging-address=127.0.0.1", "about:blank"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        target = None
        for _ in range(200):
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=2) as r:
                    pages = [t for t in json.load(r) if t.get("type") == "page"]
                if pages:
                    target = pages[0]
                    break
            except OSError:
                pass
            time.sleep(0.1)
        if not target:
            raise RuntimeError("Chromium did not start")
        tools = DevTools(target["webSocketDebuggerUrl"])
        tools.call("Page.enable")
        tools.call("Emulation.setDeviceMetricsOverride", **PHONE)
        tools.call("Page.navigate", url=url)
        tools.wait_for("Page.loadEventFired")
        form_shot = os.path.join(outdir, "consulta-formulario.png")
        tools.screenshot(form_shot)
        labels = tools.evaluate(
            "Array.from(document.querySelectorAll('input')).map(i => (i.labels[0] || {}).textContent || '')")

        # The keyboard alone: Tab to each field, type, Enter to send.
        reached = []
        tools.key("Tab", "Tab", keycode=9)
        reached.append(tools.evaluate("document.activeElement.id"))
        tools.call("Input.insertText", text=protocol)
        tools.key("Tab", "Tab", keycode=9)
        reached.append(tools.evaluate("document.activeElement.id"))
        tools.call("Input.insertText", text=code)
        tools.key("Tab", "Tab", keycode=9)
        reached.append(tools.evaluate("document.activeElement.tagName.toLowerCase()"))
        focus_outline = tools.evaluate("getComputedStyle(document.activeElement).outlineStyle")
        tools.key("Enter", "Enter", text="\r", keycode=13)
        tools.wait_for("Page.loadEventFired")
        answer_shot = os.path.join(outdir, "consulta-protocolo.png")
        tools.screenshot(answer_shot)
        overflow = tools.evaluate("document.documentElement.scrollWidth > window.innerWidth")
        print(json.dumps({
            "labels": labels,
            "reached": reached,
            "focusOutline": focus_outline,
            "title": tools.evaluate("document.title"),
            "address": tools.evaluate("location.pathname + location.search"),
            "text": tools.evaluate("document.body.innerText"),
            "overflowsPhoneWidth": overflow,
            "screenshots": [form_shot, answer_shot],
        }, ensure_ascii=False))
    finally:
        chromium.terminate()
        try:
            chromium.wait(10)
        except subprocess.TimeoutExpired:
            chromium.kill()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
