#!/usr/bin/env bash
# Full screen and back, the video menu, minimise and restore and the close, under fluxbox.
E2E_WM=fluxbox
. "$(dirname "$0")/desktop_session.sh"
