#!/usr/bin/env bash
# Signs a Windows program or installer in place with Authenticode (osslsigncode), as
# tools/build_windows.sh does for gronax.exe and makensis for the uninstaller and the
# installer:
#
#   sign.sh FILE
#
# with the certificate and private key in the files that GRONAX_SIGNING_CERTIFICATE and
# GRONAX_SIGNING_KEY name (PEM or DER; the key's passphrase, if it has one, in
# GRONAX_SIGNING_KEY_PASSWORD), and a time stamp from the RFC 3161 server at
# GRONAX_TIMESTAMP_URL when one is given, so that the signature outlives the certificate.
set -euo pipefail
file=$1
arguments=(sign -certs "$GRONAX_SIGNING_CERTIFICATE" -key "$GRONAX_SIGNING_KEY" -h sha256
           -n "Hunt the Gronax")
if [ -n "${GRONAX_TIMESTAMP_URL:-}" ]; then
  arguments+=(-ts "$GRONAX_TIMESTAMP_URL")
fi
# The passphrase goes through a pipe, never on a command line, where any user's process
# list would show it.
if [ -n "${GRONAX_SIGNING_KEY_PASSWORD:-}" ]; then
  arguments+=(-readpass -)
fi
if ! report=$(printf '%s' "${GRONAX_SIGNING_KEY_PASSWORD:-}" |
              osslsigncode "${arguments[@]}" -in "$file" -out "$file.signed" 2>&1); then
  rm -f "$file.signed"
  echo "Signing $file failed:" >&2
  echo "$report" >&2
  exit 1
fi
mv "$file.signed" "$file"
