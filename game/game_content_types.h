#pragma once

// Declares every component type that content may name (engine, framework and game), once
// per process.
void RegisterGameContentTypes();
