// The sale flow's screens at 1920×1080: the same checkout and counter sale of twelve
// lines, with its screenshots (the restarts are the 1280×800 flow's).
import venda from './venda.mjs'

const aqui = (nome) => !nome.includes('reiniciar') && !nome.includes('F5 pergunta')

export default { ...venda, tela: { largura: 1920, altura: 1080 }, casos: venda.casos.filter((c) => aqui(c.nome)) }
