#pragma once

// Permissions stop every user but root, so a test of what a permission refuses proves
// nothing when the suite runs as root (as it does in CI). Such a test starts with
//
//     if (UnprivilegedRun::elsewhere())
//         return;
//
// Run by root, the test then runs again, alone, in a child of this test program as the
// unprivileged user "nobody", with a sandbox of its own; the child's failures are this
// test's failures. Run by anyone else, the test goes on in this process. Only where there is
// no such user, or no temporary folder that user may write, is the test skipped.
class UnprivilegedRun
{
public:
    // True when the test ran (or was skipped) elsewhere and the caller must return.
    static bool elsewhere();
};
