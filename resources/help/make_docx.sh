#!/usr/bin/env bash
# Makes Velmora_help.docx from its HTML source with LibreOffice; run after editing the source.
set -euo pipefail
cd "$(dirname "$0")"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
soffice "-env:UserInstallation=file://$profile" --headless --convert-to 'docx:MS Word 2007 XML' --outdir . Velmora_help.html
