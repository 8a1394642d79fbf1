// The customer screens' flow again on a 1280×800 display, for its screenshots at that size.
import { fluxoDeClientes } from './clientes.mjs'

export default fluxoDeClientes({ largura: 1280, altura: 800 })
