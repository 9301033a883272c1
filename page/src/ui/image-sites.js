// One click on a blocked image's placeholder allows its site for good; the settings change
// shows the document again, with that site's images.
import { siteToAllow } from '../render/index.js';

export function allowSitesOnClick({ container, settings }) {
  container.addEventListener('click', (event) => {
    const site = event.target instanceof Element ? siteToAllow(event.target) : null;
    if (site) settings.change({ remoteImageSites: [...settings.values.remoteImageSites, site] });
  });
}
