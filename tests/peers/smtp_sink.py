#!/usr/bin/python3
"""A local SMTP sink for the tests: listens on 127.0.0.1 at a port the kernel picks, offers
STARTTLS with the test PKI's server certificate (unless --no-tls), takes AUTH PLAIN and
LOGIN for one user (also on a plain session, so that the client's own refusal can be
checked), and keeps every message it accepts as <n>.eml with <n>.env beside it (sender,
recipients, whether the session was under TLS, the login; one "name=value" line each).
Every AUTH attempt goes to auth.log as "<under TLS 0/1> <accepted 0/1>". Prints "PORT <n>" on standard
output once it listens, and runs until it is killed. Debian's python3-aiosmtpd.
"""
import argparse
import asyncio
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Guardar:
    def __init__(self, pasta):
        self.pasta = pasta
        self.n = 0

    async def handle_DATA(self, server, session, envelope):
        self.n += 1
        base = os.path.join(self.pasta, "%04d" % self.n)
        with open(base + ".eml.tmp", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        login = session.auth_data.login.decode() \
            if session.authenticated and isinstance(session.auth_data, LoginPassword) else ""
        with open(base + ".env", "w") as f:
            f.write("mail_from=%s\n" % envelope.mail_from)
            for r in envelope.rcpt_tos:
                f.write("rcpt=%s\n" % r)
            f.write("tls=%d\n" % (session.ssl is not None))
            f.write("login=%s\n" % login)
        os.rename(base + ".eml.tmp", base + ".eml")
        return "250 OK"


def autenticador(usuario, senha, registro):
    def verificar(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and \
            auth_data.login.decode() == usuario and auth_data.password.decode() == senha
        # Every AUTH attempt is written down with whether it came under TLS.
        with open(registro, "a") as f:
            f.write("%d %d\n" % (session.ssl is not None, ok))
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)
    return verificar


async def principal(a):
    contexto = None
    if not a.no_tls:
        contexto = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        contexto.load_cert_chain(a.cert, a.key)
    handler = Guardar(a.dir)
    registro = os.path.join(a.dir, "auth.log")

    def fabrica():
        return SMTP(handler, hostname="sink.local", tls_context=contexto,
                    require_starttls=False, auth_require_tls=False,
                    authenticator=autenticador(a.user, a.password, registro),
                    decode_data=False)

    servidor = await asyncio.get_running_loop().create_server(fabrica, "127.0.0.1", 0)
    porta = servidor.sockets[0].getsockname()[1]
    print("PORT %d" % porta, flush=True)
    async with servidor:
        await servidor.serve_forever()


if __name__ == "__main__":
    p = argparse.ArgumentParser()
    p.add_argument("--dir", required=True)
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user", default="usuario@sink.local")
    p.add_argument("--password", default="senha-do-sink")
    p.add_argument("--no-tls", action="store_true")
    try:
        asyncio.run(principal(p.parse_args()))
    except KeyboardInterrupt:
        sys.exit(0)
