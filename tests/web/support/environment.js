// The built page CTest names (tests/web/CMakeLists.txt), served to a browser for a test file.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const {launchBrowser} = require('./browser');
const {serveFolder} = require('./static_server');

function builtPage() {
  const dist = process.env.LUMORA_WEB_DIST;
  if (!dist || !fs.existsSync(path.join(dist, 'index.html')))
    throw new Error(`no built page in ${dist || '(LUMORA_WEB_DIST unset)'}: run scripts/build-web first`);
  return dist;
}

// Serves the built page and starts a browser: resolves with both (`url`, `browser`) and
// `close()`, which ends them.
async function servePageToBrowser() {
  const server = await serveFolder(builtPage());
  const browser = await launchBrowser();
  return {
    url: server.url,
    browser,
    close: async () => {
      await browser.close();
      await server.close();
    },
  };
}

module.exports = {servePageToBrowser};
