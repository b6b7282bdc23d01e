#!/usr/bin/python3
"""A small SMTP server for the mail tests, on 127.0.0.1 and a port the system picks
(or the one --port names).

It prints "PORT <n>" once it listens, writes every message it accepts as one JSON
file in --out (the envelope, how the session was secured and authenticated, the
decoded headers, the names of all headers, the body and the attachments in
order), and stops when its standard input closes. Every login the client tries
is recorded in attempts.txt by its mechanism; NTLM logins are refused.

With --stall it is no real server but a stalled one: "greeting" accepts the
connection and never says a word; "data-end" takes a whole message and never
answers its final dot. Whatever the client sends after that point is recorded
in after-stall.txt, and ended.txt appears once the client has closed.

  smtp_server.py --out DIR [--port N] [--tls none|starttls|implicit --cert F --key F]
                 [--user U --password P --mechs LOGIN,PLAIN,CRAM-MD5,NTLM]
                 [--stall greeting|data-end]
"""

import argparse
import asyncio
import base64
import email
import email.policy
import hmac
import json
import logging
import os
import ssl
import sys
import threading
import warnings

from aiosmtpd.smtp import MISSING, SMTP, AuthResult, LoginPassword


class Handler:
    def __init__(self, args):
        self.args = args
        self.count = 0

    # Not built into aiosmtpd: taught here so that the client's CRAM-MD5 is checked
    # against a real challenge.
    async def auth_CRAM__MD5(self, server, args):
        challenge = f"<{os.getpid()}.{self.count}@quelvaro.test>".encode()
        answer = await server.challenge_auth(challenge)
        if answer is MISSING:
            return AuthResult(success=False, handled=False)
        user, _, digest = answer.decode("utf-8", "replace").rpartition(" ")
        expected = hmac.new(self.args.password.encode(), challenge, "md5").hexdigest()
        ok = user == self.args.user and hmac.compare_digest(digest, expected)
        self.attempt("CRAM-MD5")
        if ok:
            server.session.quelvaro_mechanism = "CRAM-MD5"
        return AuthResult(success=ok, handled=False,
                          auth_data=LoginPassword(user.encode(), b""))

    # NTLM is only offered to see that the client asks for it: the attempt is
    # recorded once the client's first NTLM message arrives, and refused.
    async def auth_NTLM(self, server, args):
        if len(args) > 1:
            first = base64.b64decode(args[1])
        else:
            first = await server.challenge_auth(b"", encode_to_b64=False)
        if first is not MISSING and first.startswith(b"NTLMSSP\x00"):
            self.attempt("NTLM")
        return AuthResult(success=False, handled=False)

    def attempt(self, mechanism):
        with open(os.path.join(self.args.out, "attempts.txt"), "a") as f:
            f.write(mechanism + "\n")

    def authenticate(self, server, session, envelope, mechanism, auth_data):
        if mechanism in ("LOGIN", "PLAIN"):
            self.attempt(mechanism)
        ok = (auth_data.login.decode() == self.args.user
              and auth_data.password.decode() == self.args.password)
        if ok:
            session.quelvaro_mechanism = mechanism
        return AuthResult(success=ok, handled=False)

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        message = email.message_from_bytes(envelope.original_content,
                                           policy=email.policy.default)
        body = ""
        attachments = []
        header_names = []
        for part in message.walk():
            header_names.extend(part.keys())
            if part.is_multipart():
                continue
            if part.get_filename():
                attachments.append({
                    "filename": part.get_filename(),
                    "content_type": part.get_content_type(),
                    "data": base64.b64encode(part.get_payload(decode=True)).decode(),
                })
            elif part.get_content_type() == "text/plain" and not body:
                body = part.get_content()
        if self.args.tls == "implicit":
            security = "implicit"
        else:
            security = "starttls" if session.ssl is not None else "none"
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "security": security,
            "mechanism": getattr(session, "quelvaro_mechanism", ""),
            "subject": str(message.get("Subject", "")),
            "from": str(message.get("From", "")),
            "to": str(message.get("To", "")),
            "x_priority": str(message.get("X-Priority", "")),
            "header_names": header_names,
            "charset": message.get_content_charset("") if not message.is_multipart()
            else next((p.get_content_charset("") for p in message.walk()
                       if p.get_content_type() == "text/plain"), ""),
            "body": body,
            "attachments": attachments,
        }
        path = os.path.join(self.args.out, f"mail-{self.count}.json")
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        # Written before the reply, so the client's success means the file is there.
        os.replace(path + ".tmp", path)
        return "250 OK"


async def stall(args):
    """A server that falls silent: at once, or after taking a whole message."""

    def record(name, text):
        with open(os.path.join(args.out, name), "a", encoding="utf-8") as f:
            f.write(text)

    async def session(reader, writer):
        silent = args.stall == "greeting"
        in_data = False

        async def reply(text):
            writer.write(text.encode() + b"\r\n")
            await writer.drain()

        if not silent:
            await reply("220 quelvaro.test ESMTP")
        while True:
            line = await reader.readline()
            if not line:
                break
            text = line.decode("utf-8", "replace").rstrip("\r\n")
            if silent:
                record("after-stall.txt", text + "\n")
            elif in_data:
                # The message is taken whole; its final dot is never answered.
                silent = text == "."
            elif text[:4].upper() in ("EHLO", "HELO"):
                await reply("250 quelvaro.test")
            elif text[:4].upper() == "DATA":
                in_data = True
                await reply("354 End data with <CR><LF>.<CR><LF>")
            elif text[:4].upper() in ("MAIL", "RCPT", "RSET", "NOOP"):
                await reply("250 OK")
            else:
                await reply("502 Command not implemented")
        writer.close()
        record("ended.txt", "ended\n")

    server = await asyncio.start_server(session, host="127.0.0.1", port=0)
    print("PORT", server.sockets[0].getsockname()[1], flush=True)
    await wait_for_stdin()
    server.close()


async def wait_for_stdin():
    loop = asyncio.get_running_loop()
    stop = asyncio.Event()

    def wait_stdin():
        sys.stdin.buffer.read()
        loop.call_soon_threadsafe(stop.set)

    threading.Thread(target=wait_stdin, daemon=True).start()
    await stop.wait()


async def serve(args):
    context = None
    if args.tls != "none":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
    handler = Handler(args)
    offered = set(args.mechs.split(",")) if args.mechs else set()

    def factory():
        kwargs = {}
        if args.user:
            kwargs.update(authenticator=handler.authenticate, auth_required=True,
                          auth_require_tls=False,
                          auth_exclude_mechanism=[m for m in ("LOGIN", "PLAIN", "CRAM-MD5", "NTLM")
                                                  if m not in offered])
        if args.tls == "starttls":
            kwargs.update(tls_context=context, require_starttls=True)
        smtp = SMTP(handler, hostname="quelvaro.test", **kwargs)
        return smtp

    loop = asyncio.get_running_loop()
    server = await loop.create_server(factory, host="127.0.0.1", port=args.port,
                                      ssl=context if args.tls == "implicit" else None)
    print("PORT", server.sockets[0].getsockname()[1], flush=True)
    await wait_for_stdin()
    server.close()
    await server.wait_closed()


def main():
    # aiosmtpd warns about AUTH without TLS, which the plain-text tests want.
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    warnings.simplefilter("ignore")
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--tls", choices=["none", "starttls", "implicit"], default="none")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--mechs", default="LOGIN,PLAIN")
    parser.add_argument("--stall", choices=["greeting", "data-end"])
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    asyncio.run(stall(args) if args.stall else serve(args))


if __name__ == "__main__":
    main()
