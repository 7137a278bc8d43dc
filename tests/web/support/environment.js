// What the browser tests are given by CTest (tests/web/CMakeLists.txt): the built page, and the
// tools that take the X11 build's pictures.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

function builtPage() {
  const dist = process.env.LUMORA_WEB_DIST;
  if (!dist || !fs.existsSync(path.join(dist, 'index.html')))
    throw new Error(`no built page in ${dist || '(LUMORA_WEB_DIST unset)'}: run scripts/build-web first`);
  return dist;
}

module.exports = {builtPage};
