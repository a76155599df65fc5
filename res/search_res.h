// String ids of the device search: its status texts, the maker's model prefix, the multicast group.
// Plain defines, because the resource compiler reads this header too.
#pragma once

#define IDS_SEARCH_LOCAL_NETWORK 6101
#define IDS_SEARCH_SPECIFIC_SERVERS 6102
#define IDS_MAKER_MODEL_PREFIX 8000
#define IDS_DISCOVERY_MULTICAST_ADDRESS 8017
