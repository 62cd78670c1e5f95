// The program's own resources (res/*.rc), compiled into the library kw6_resources.
//
// Linking kw6_resources registers them before main() runs; RegisterProgramResources() does
// it again explicitly (a second registration changes nothing), for a program that wants to
// say so at start-up or that unregistered them in a test.
#pragma once

void RegisterProgramResources();
