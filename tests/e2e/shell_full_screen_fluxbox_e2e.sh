#!/usr/bin/env bash
# Full screen fills 1366x768, 1920x1080 and 2560x1440 screens, under fluxbox.
E2E_WM=fluxbox
. "$(dirname "$0")/full_screen_session.sh"
