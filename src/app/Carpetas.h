#pragma once

// Registers the report folders the program is built with, by page name.
void registraCarpetas();
