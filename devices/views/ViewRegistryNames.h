// Names and codes of the "Views" tree in the registry: node types and the values of nodes and views.
#pragma once

// Node types, the DWORD "Type" of each key of the tree. Types from kViewTypeFirstView up are views.
constexpr unsigned int kViewTypeRoot = 1;
constexpr unsigned int kViewTypeFolder = 2;
constexpr unsigned int kViewTypeTcpIp = 6;
constexpr unsigned int kViewTypeNetWare = 7;
constexpr unsigned int kViewTypeSerial = 8;
constexpr unsigned int kViewTypeIpx = 9;
constexpr unsigned int kViewTypeFirstView = 6;

inline bool IsViewType(unsigned int type) { return type >= kViewTypeFirstView; }

// Icons: the low 16 bits index the tree's image list; folders 0-15 in closed/open pairs.
constexpr unsigned int kViewIconIndexMask = 0xFFFF;
constexpr int kNewViewIcon = 16;

// Path separator of registry sections; node names never contain it.
constexpr char kViewPathSeparator = '\\';

// Values of every node key, and of the root.
constexpr char kViewValueType[] = "Type";
constexpr char kViewValueIcons[] = "Icons";
constexpr char kViewValueFirst[] = "First";

// Values of a view key.
constexpr char kViewValueFilter[] = "Filter";
constexpr char kViewValueFilterValue[] = "FilterValue";
constexpr char kViewValueSort[] = "Sort";
constexpr char kViewValueColumns[] = "Columns";
constexpr char kViewValueColWidths[] = "ColWidths";
constexpr char kViewValueRefresh[] = "Refresh";
constexpr char kViewValueNetSearchBuild[] = "NetSearchBuild";
constexpr char kViewValueListBuild[] = "ListBuild";
// Search-list entries are "dev0", "dev1", ... without gaps.
constexpr char kViewValueSearchEntryFormat[] = "dev%i";

// Defaults of a view's values.
constexpr char kViewDefaultFilter[] = "No Filter";
constexpr char kViewWidthsAuto[] = "Auto";
constexpr char kViewWidthsOff[] = "0";
constexpr char kViewSortDescending = '<';
constexpr char kViewSortAscending = '>';
constexpr char kViewListSeparator = ',';
constexpr int kViewDefaultRefresh = 0;
constexpr int kViewDefaultNetSearchBuild = 1;
constexpr int kViewDefaultListBuild = 0;
