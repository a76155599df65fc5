// The installed maker and deleter of view device collections.
#include "ViewCollection.h"

namespace {
DeviceListMaker g_make = nullptr;
DeviceListDeleter g_destroy = nullptr;
}  // namespace

void SetIpDeviceListFactory(DeviceListMaker make, DeviceListDeleter destroy) {
  g_make = make;
  g_destroy = destroy;
}

CDeviceList* NewIpDeviceList() { return (g_make != nullptr && g_destroy != nullptr) ? g_make() : nullptr; }

void DeleteDeviceList(CDeviceList* list) {
  if (list != nullptr && g_destroy != nullptr) g_destroy(list);
}
