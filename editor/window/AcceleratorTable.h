#pragma once

#include <QKeySequence>

#include <vector>

struct AcceleratorEntry
{
    QKeySequence keys;
    int id = 0;
};

// Accelerator table 148 of the main window: each key combination posts its command id.
const std::vector<AcceleratorEntry> &mainAcceleratorTable();
