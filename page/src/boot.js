// The first script of the page, small so that it runs long before the rest has loaded:
// the host starts reading the document and the render worker its script meanwhile.
import './render/warm-up.js';
import { openChannel } from './ui/host.js';

openChannel();
