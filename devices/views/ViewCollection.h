// Where view nodes get the device collection of a TCP/IP view and how they free one.
#pragma once

class CDeviceList;

// The device-list code installs these; until it does, no view gets a collection.
using DeviceListMaker = CDeviceList* (*)();
using DeviceListDeleter = void (*)(CDeviceList*);
void SetIpDeviceListFactory(DeviceListMaker make, DeviceListDeleter destroy);

// A new collection for a TCP/IP view, or null when none can be made.
CDeviceList* NewIpDeviceList();
// Frees a collection that NewIpDeviceList made; null is ignored.
void DeleteDeviceList(CDeviceList* list);
