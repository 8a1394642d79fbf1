// The sale flow's screens at 1920×1080: the same checkout and counter sale of twelve
// lines, with its screenshots (the restarts and the closings are the 1280×800 flow's).
import venda from './venda.mjs'

const aqui = (c) => !c.fimAFim && !c.nome.includes('reiniciar') && !c.nome.includes('F5 pergunta')

export default { ...venda, tela: { largura: 1920, altura: 1080 }, casos: venda.casos.filter(aqui) }
