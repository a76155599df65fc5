// Resource identifiers of the settings and branding texts: registry root and built-in models.
#pragma once

// Company key of the registry root when the branding file names none.
#define IDS_COMPANY_REGISTRY_KEY 8001
// Built-in device models and the enterprise OID prefix they share.
#define IDS_OWN_OEM_MODEL 8013
#define IDS_OEM_OID_PREFIX 8014
#define IDS_BUILTIN_OEM_MODEL 61219
// The application title, which is also the application key of the registry root.
#define IDS_APPLICATION_TITLE 57344
