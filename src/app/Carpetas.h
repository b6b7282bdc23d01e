#pragma once

// Registers the report folders the program is built with, by page name: calls
// registraCarpeta<Page>() of every folder. The build generates it from the
// folders under src/folders (quelvaro_add_folder), so adding a folder edits no
// list here.
void registraCarpetas();
