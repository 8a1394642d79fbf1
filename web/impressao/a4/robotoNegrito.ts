// Roboto Bold (Debian's fonts-roboto), inlined as a base64 data URL into its own chunk.
export { default } from '/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf?inline'
