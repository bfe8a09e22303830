# The listening page test with a full minute of listening at each viewport.
RADIO_PAGE_SECONDS=60 exec bash "$(dirname "$0")/../radio/listening_page_radio.sh"
