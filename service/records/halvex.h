#ifndef HALVEX_H
#define HALVEX_H

// The whole public boundary of the Halvex library.
#include "halvex_compare.h"
#include "halvex_events.h"
#include "halvex_files.h"
#include "halvex_link.h"
#include "halvex_records.h"
#include "halvex_registry.h"
#include "halvex_store.h"
#include "halvex_transfer.h"

#endif // HALVEX_H
