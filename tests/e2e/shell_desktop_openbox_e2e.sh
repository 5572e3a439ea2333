#!/usr/bin/env bash
# Full screen and back, the video menu, minimise and restore and the close, under openbox.
E2E_WM=openbox
. "$(dirname "$0")/desktop_session.sh"
