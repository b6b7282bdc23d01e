#!/usr/bin/python3
"""A stand-in for SQL Server on the wire, for tests only: enough TDS 7.4 for FreeTDS (and so
Qt's ODBC driver through unixODBC) to log in and run statements, on 127.0.0.1 and a port the
system picks. It is never installed or shipped.

It prints "PORT <n>" once it listens and stops when its standard input closes. Every batch it
receives is appended to statements.txt in --out (one JSON string a line), every login to
logins.txt ("user database" a line).

The answers come from a script (--script FILE, JSON):

  {"user": "sa", "password": "clave", "databases": ["Nomina"],
   "collation": "cp1252",                      # of varchar values (cp1252 only)
   "statements": [{"match": "regex", "results": [RESULT, ...]}, ...]}

A batch is answered by the first entry whose regex matches it (re.search, case-insensitive);
"SET ..." and "USE ..." batches not matched are answered as done; any other is refused as a
missing stored procedure (error 2812), as a server would. A RESULT is one of

  {"rowcount": N}                              # rows affected (an insert without NOCOUNT)
  {"columns": [{"name": "n", "type": "int"}, ...], "rows": [[1], [null]]}
  {"error": "text", "number": 50000, "severity": 16}
  {"print": "text"}                            # a message (INFO), as PRINT sends
  {"drop": true}                               # the connection is closed there
  {"silent": true}                             # nothing more is said until the client leaves

Types: int, bigint, smallint, tinyint, bit, decimal(P,S), money, float, date, datetime,
varchar(N), nvarchar(N). Values: JSON numbers or texts ("1234.56" for decimals and money,
"2024-03-01" for dates, "2024-03-01T10:20:30.000" for datetimes); null is NULL.

  tds_server.py --out DIR --script FILE [--port N]
"""

import argparse
import datetime
import decimal
import json
import os
import re
import socket
import socketserver
import struct
import sys
import threading

PACKET_SIZE = 4096
# Modern_Spanish_CI_AS: LCID 0x0C0A, case and width insensitive, Windows code page 1252.
COLLATION = bytes([0x0A, 0x0C, 0xD0, 0x00, 0x00])

DONE_MORE, DONE_ERROR, DONE_COUNT, DONE_ATTN = 0x01, 0x02, 0x10, 0x20


def b_varchar(text):
    data = text.encode("utf-16-le")
    return bytes([len(text)]) + data


def us_varchar(text):
    return struct.pack("<H", len(text)) + text.encode("utf-16-le")


def done(token, status, count=0, curcmd=0xC1):
    return bytes([token]) + struct.pack("<HHQ", status, curcmd, count)


def message_token(token, number, state, severity, text, proc=""):
    body = (struct.pack("<iBB", number, state, severity) + us_varchar(text) +
            b_varchar("QUELVARO-SQL") + b_varchar(proc) + struct.pack("<i", 1))
    return bytes([token]) + struct.pack("<H", len(body)) + body


def envchange(kind, new, old):
    body = bytes([kind]) + new + old
    return b"\xe3" + struct.pack("<H", len(body)) + body


def decimal_length(precision):
    return 5 if precision <= 9 else 9 if precision <= 19 else 13 if precision <= 28 else 17


class Column:
    def __init__(self, definition):
        self.name = definition["name"]
        kind = definition["type"].lower().replace(" ", "")
        self.kind = kind
        m = re.fullmatch(r"(decimal|numeric)\((\d+),(\d+)\)", kind)
        n = re.fullmatch(r"(n?varchar)\((\d+)\)", kind)
        if m:
            self.kind, self.precision, self.scale = "decimal", int(m.group(2)), int(m.group(3))
        elif n:
            self.kind, self.size = n.group(1), int(n.group(2))

    def metadata(self):
        k = self.kind
        if k in ("int", "bigint", "smallint", "tinyint"):
            info = bytes([0x26, {"int": 4, "bigint": 8, "smallint": 2, "tinyint": 1}[k]])
        elif k == "bit":
            info = bytes([0x68, 1])
        elif k == "decimal":
            info = bytes([0x6A, decimal_length(self.precision), self.precision, self.scale])
        elif k == "money":
            info = bytes([0x6E, 8])
        elif k == "float":
            info = bytes([0x6D, 8])
        elif k == "date":
            info = bytes([0x28])
        elif k == "datetime":
            info = bytes([0x6F, 8])
        elif k == "varchar":
            info = b"\xa7" + struct.pack("<H", self.size) + COLLATION
        elif k == "nvarchar":
            info = b"\xe7" + struct.pack("<H", 2 * self.size) + COLLATION
        else:
            raise ValueError("unknown type " + k)
        return struct.pack("<IH", 0, 0x0001) + info + b_varchar(self.name)

    def value(self, v):
        k = self.kind
        if k in ("int", "bigint", "smallint", "tinyint"):
            size = {"int": 4, "bigint": 8, "smallint": 2, "tinyint": 1}[k]
            if v is None:
                return b"\x00"
            fmt = {4: "<i", 8: "<q", 2: "<h", 1: "<B"}[size]
            return bytes([size]) + struct.pack(fmt, int(v))
        if k == "bit":
            return b"\x00" if v is None else b"\x01" + bytes([1 if v else 0])
        if k == "decimal":
            if v is None:
                return b"\x00"
            d = decimal.Decimal(str(v)).scaleb(self.scale).to_integral_value(decimal.ROUND_HALF_UP)
            size = decimal_length(self.precision)
            magnitude = int(abs(d)).to_bytes(size - 1, "little")
            return bytes([size, 0 if d < 0 else 1]) + magnitude
        if k == "money":
            if v is None:
                return b"\x00"
            units = int(decimal.Decimal(str(v)).scaleb(4).to_integral_value(decimal.ROUND_HALF_UP))
            raw = units & 0xFFFFFFFFFFFFFFFF
            return b"\x08" + struct.pack("<II", raw >> 32, raw & 0xFFFFFFFF)
        if k == "float":
            return b"\x00" if v is None else b"\x08" + struct.pack("<d", float(v))
        if k == "date":
            if v is None:
                return b"\x00"
            days = (datetime.date.fromisoformat(v) - datetime.date(1, 1, 1)).days
            return b"\x03" + days.to_bytes(3, "little")
        if k == "datetime":
            if v is None:
                return b"\x00"
            t = datetime.datetime.fromisoformat(v)
            days = (t.date() - datetime.date(1900, 1, 1)).days
            seconds = t.hour * 3600 + t.minute * 60 + t.second + t.microsecond / 1e6
            return b"\x08" + struct.pack("<iI", days, round(seconds * 300))
        if k == "varchar":
            if v is None:
                return b"\xff\xff"
            data = str(v).encode("cp1252")
            return struct.pack("<H", len(data)) + data
        if k == "nvarchar":
            if v is None:
                return b"\xff\xff"
            data = str(v).encode("utf-16-le")
            return struct.pack("<H", len(data)) + data
        raise ValueError(k)


class Connection(socketserver.BaseRequestHandler):
    def setup(self):
        self.buffer = b""
        self.database = ""

    def read_packet(self):
        """One whole message (packets up to the one marked last): (type, payload) or None."""
        payload = b""
        kind = None
        while True:
            while len(self.buffer) < 8:
                chunk = self.request.recv(65536)
                if not chunk:
                    return None
                self.buffer += chunk
            length = struct.unpack(">H", self.buffer[2:4])[0]
            while len(self.buffer) < length:
                chunk = self.request.recv(65536)
                if not chunk:
                    return None
                self.buffer += chunk
            kind = self.buffer[0]
            status = self.buffer[1]
            payload += self.buffer[8:length]
            self.buffer = self.buffer[length:]
            if status & 0x01:
                return kind, payload

    def send(self, data, kind=0x04):
        """Sends a message cut into packets of the agreed size."""
        room = PACKET_SIZE - 8
        chunks = [data[i:i + room] for i in range(0, len(data), room)] or [b""]
        for n, chunk in enumerate(chunks):
            last = n == len(chunks) - 1
            header = struct.pack(">BBHHBB", kind, 1 if last else 0, len(chunk) + 8, 0, (n + 1) % 256, 0)
            self.request.sendall(header + chunk)

    def handle(self):
        script = self.server.script
        first = self.read_packet()
        if not first or first[0] != 0x12:
            return
        # Pre-login: version 15.0, no encryption offered (the client asked for none).
        options = [(0x00, bytes([15, 0, 0x07, 0xD0, 0, 0])), (0x01, b"\x02"), (0x02, b"\x00"),
                   (0x04, b"\x00")]
        offset = 5 * len(options) + 1
        head, body = b"", b""
        for token, data in options:
            head += struct.pack(">BHH", token, offset + len(body), len(data))
            body += data
        self.send(head + b"\xff" + body)

        login = self.read_packet()
        if not login or login[0] != 0x10:
            return
        user, password, database = self.parse_login(login[1])
        with self.server.lock:
            with open(os.path.join(self.server.out, "logins.txt"), "a") as f:
                f.write(f"{user} {database}\n")
        if user != script.get("user") or password != script.get("password"):
            self.send(message_token(0xAA, 18456, 1, 14, f"Login failed for user '{user}'.") +
                      done(0xFD, DONE_ERROR, curcmd=0))
            return
        databases = script.get("databases", [])
        if database and database not in databases:
            self.send(message_token(0xAA, 4060, 1, 11,
                                    f'Cannot open database "{database}" requested by the login. '
                                    "The login failed.") + done(0xFD, DONE_ERROR, curcmd=0))
            return
        self.database = database or (databases[0] if databases else "master")
        ack = (b"\x01" + bytes([0x74, 0x00, 0x00, 0x04]) + b_varchar("Microsoft SQL Server") +
               bytes([15, 0, 0x07, 0xD0]))
        self.send(envchange(1, b_varchar(self.database), b_varchar("master")) +
                  envchange(7, bytes([5]) + COLLATION, b"\x00") +
                  envchange(2, b_varchar("us_english"), b_varchar("")) +
                  envchange(4, b_varchar(str(PACKET_SIZE)), b_varchar(str(PACKET_SIZE))) +
                  b"\xad" + struct.pack("<H", len(ack)) + ack +
                  done(0xFD, 0, curcmd=0))

        while True:
            message = self.read_packet()
            if message is None:
                return
            kind, payload = message
            if kind == 0x06:  # attention: the client cancels
                self.send(done(0xFD, DONE_ATTN, curcmd=0))
                continue
            if kind != 0x01:
                self.send(message_token(0xAA, 8009, 1, 16, "Only SQL batches are understood here.") +
                          done(0xFD, DONE_ERROR))
                continue
            total = struct.unpack("<I", payload[:4])[0] if len(payload) >= 4 else 0
            text = payload[total:].decode("utf-16-le", "replace")
            with self.server.lock:
                with open(os.path.join(self.server.out, "statements.txt"), "a") as f:
                    f.write(json.dumps(text) + "\n")
            if not self.answer(text):
                return

    def parse_login(self, data):
        def field(at):
            offset, count = struct.unpack("<HH", data[at:at + 4])
            return data[offset:offset + 2 * count]
        user = field(40).decode("utf-16-le")
        raw = bytes(((b ^ 0xA5) >> 4) | (((b ^ 0xA5) << 4) & 0xF0) for b in field(44))
        password = raw.decode("utf-16-le")
        database = field(68).decode("utf-16-le")
        return user, password, database

    def answer(self, text):
        """Answers one batch; False when the connection is to end."""
        entry = None
        for candidate in self.server.script.get("statements", []):
            if re.search(candidate["match"], text, re.IGNORECASE | re.DOTALL):
                entry = candidate
                break
        stripped = text.strip()
        if entry is None:
            if re.match(r"(set|use)\s", stripped, re.IGNORECASE):
                out = b""
                use = re.match(r"use\s+\[?([^\]\s;]+)", stripped, re.IGNORECASE)
                if use:
                    out += envchange(1, b_varchar(use.group(1)), b_varchar(self.database))
                    self.database = use.group(1)
                self.send(out + done(0xFD, 0, curcmd=0))
                return True
            name = re.match(r"(?:exec(?:ute)?\s+)?([^\s;]+)", stripped, re.IGNORECASE)
            self.send(message_token(0xAA, 2812, 62, 16,
                                    f"Could not find stored procedure '{name.group(1) if name else ''}'.") +
                      done(0xFD, DONE_ERROR, curcmd=0))
            return True

        in_proc = bool(re.match(r"exec", stripped, re.IGNORECASE))
        inner = 0xFF if in_proc else 0xFD
        out = b""
        failed = False
        for result in entry.get("results", []):
            if "drop" in result:
                if out:
                    self.send_partial(out)
                self.request.shutdown(socket.SHUT_RDWR)
                return False
            if "silent" in result:
                if out:
                    self.send_partial(out)
                # Waits for the client to leave, answering nothing (not even a cancel).
                while self.request.recv(65536):
                    pass
                return False
            if "rowcount" in result:
                out += done(inner, DONE_COUNT | DONE_MORE, result["rowcount"], curcmd=0xC3)
            elif "print" in result:
                out += message_token(0xAB, 0, 1, 0, result["print"])
            elif "error" in result:
                failed = True
                out += message_token(0xAA, result.get("number", 50000), 1,
                                     result.get("severity", 16), result["error"])
                out += done(inner, DONE_ERROR | DONE_MORE)
            elif "columns" in result:
                columns = [Column(c) for c in result["columns"]]
                out += b"\x81" + struct.pack("<H", len(columns))
                for c in columns:
                    out += c.metadata()
                for row in result.get("rows", []):
                    out += b"\xd1" + b"".join(c.value(v) for c, v in zip(columns, row))
                out += done(inner, DONE_COUNT | DONE_MORE, len(result.get("rows", [])))
        if in_proc:
            out += b"\x79" + struct.pack("<i", -6 if failed else 0)
            out += done(0xFE, DONE_ERROR if failed else 0, curcmd=0xE0)
        else:
            out += done(0xFD, DONE_ERROR if failed else 0, curcmd=0)
        self.send(out)
        return True

    def send_partial(self, data):
        """Part of an answer, in packets none of which says it is the last."""
        room = PACKET_SIZE - 8
        for n in range(0, len(data), room):
            chunk = data[n:n + room]
            self.request.sendall(struct.pack(">BBHHBB", 0x04, 0, len(chunk) + 8, 0, 1, 0) + chunk)


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    with open(args.script, encoding="utf-8") as f:
        script = json.load(f)
    server = Server(("127.0.0.1", args.port), Connection)
    server.script = script
    server.out = args.out
    server.lock = threading.Lock()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(f"PORT {server.server_address[1]}", flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
