#!/usr/bin/python3
"""What Python's email parser reads of a message file: the lines TResumoEmail documents in
tests/peers/smtp_sink.h."""
import sys
from email import policy
from email.parser import BytesParser

with open(sys.argv[1], "rb") as f:
    m = BytesParser(policy=policy.default).parse(f)
print("from: %s" % m["From"])
for nome in ("To", "Cc"):
    if m[nome] is not None:
        for a in m[nome].addresses:
            print("%s: %s" % (nome.lower(), a.addr_spec))
print("subject: %s" % m["Subject"])
if m["Disposition-Notification-To"] is not None:
    print("disposition-notification-to: %s" % m["Disposition-Notification-To"])
for parte in m.walk():
    if parte.is_multipart():
        continue
    dados = parte.get_payload(decode=True) or b""
    print("part: %s|%s|%s|%d" % (parte.get_content_type(), parte.get_content_disposition() or "-",
                                 parte.get_filename() or "-", len(dados)))
    if parte.get_content_maintype() == "text" and parte.get_content_disposition() is None:
        for linha in parte.get_content().splitlines():
            print("text: %s" % linha)
