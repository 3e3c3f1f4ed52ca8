#!/usr/bin/env bash
# Writes the test PKI into the folder given (created when missing):
#   ca.pem ca.key                 test CA
#   server.pem server.key         server certificate for localhost and 127.0.0.1
#   client.pem client.key         ICP-Brasil-like company (PJ) certificate, with
#   client.pfx client-legacy.pfx    its PFX in OpenSSL 3's default form (AES) and in the
#                                   RC2-40 form of older Windows exports
#   pf.pfx                        personal (PF) certificate
#   other-ca.pem other-ca.key     a second CA, and a client certificate it signed:
#   other-client.pem other-client.key other-client.pfx
# Every PFX has the password "senha123". Nothing here is ever committed.
set -euo pipefail

out=${1:?usage: make_pki.sh <folder>}
mkdir -p "$out"
cd "$out"
days=3650
pass=senha123
# Birth date (8), CPF (11), NIS (11), RG (15) and RG issuer (6).
person="01011980""12345678909""$(printf '0%.0s' {1..32})"

ca() {  # name subject
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.pem" -days $days \
    -subj "$2" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
}

leaf() {  # name ca subject extensions
  openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "$3" 2>/dev/null
  printf '%s\n' "$4" > "$1.ext"
  openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -set_serial "0x$(openssl rand -hex 8)" \
    -days $days -extfile "$1.ext" -out "$1.pem" 2>/dev/null
  rm -f "$1.csr" "$1.ext"
}

client_ext() {  # subjectAltName value
  printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment,nonRepudiation\nextendedKeyUsage=clientAuth,emailProtection\nsubjectAltName=%s' "$1"
}

ca ca "/C=BR/O=ICP-Brasil/CN=AC TESTE QUORVANTIX"
ca other-ca "/C=BR/O=Outra/CN=AC OUTRA"

leaf server ca "/CN=localhost" \
  "$(printf 'basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=DNS:localhost,IP:127.0.0.1')"

leaf client ca "/C=BR/O=ICP-Brasil/OU=Certificado PJ A1/CN=EMPRESA TESTE LTDA:12345678000195" \
  "$(client_ext "otherName:2.16.76.1.3.3;UTF8:12345678000195,otherName:2.16.76.1.3.4;UTF8:$person")"
openssl pkcs12 -export -inkey client.key -in client.pem -out client.pfx -passout pass:$pass
openssl pkcs12 -export -legacy -inkey client.key -in client.pem -out client-legacy.pfx \
  -passout pass:$pass

leaf pf ca "/CN=FULANO DE TAL:12345678909" \
  "$(client_ext "otherName:2.16.76.1.3.1;UTF8:$person")"
openssl pkcs12 -export -inkey pf.key -in pf.pem -out pf.pfx -passout pass:$pass
rm -f pf.pem pf.key

leaf other-client other-ca "/C=BR/O=Outra/CN=OUTRA EMPRESA LTDA:11222333000181" \
  "$(client_ext "otherName:2.16.76.1.3.3;UTF8:11222333000181")"
openssl pkcs12 -export -inkey other-client.key -in other-client.pem -out other-client.pfx \
  -passout pass:$pass

chmod 600 ./*.key ./*.pfx
