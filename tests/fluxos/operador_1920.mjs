// The operator's own screens walked again on a 1920×1080 screen: the same cases, their
// pictures at that size.
import fluxo from './operador.mjs'

export default { ...fluxo, tela: { largura: 1920, altura: 1080 } }
