#!/usr/bin/env bash
# Full screen fills 1366x768, 1920x1080 and 2560x1440 screens, under openbox.
E2E_WM=openbox
. "$(dirname "$0")/full_screen_session.sh"
