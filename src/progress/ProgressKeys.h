#pragma once
// The keys of the preferences store that screens and runs share.
namespace progress {}
