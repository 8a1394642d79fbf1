// The cost of the operation and the item history over the real command table and the
// simulator: the page creates the sale-line table in a test host with two open sales'
// lines, signs the seller in, and opens the dialog the query names:
// `?custo=<sale>`, or `?historico=1` with `produto=<id>` and `cliente=<id>` when given.
import { useState } from 'react'
import './estilos.css'
import { ajustes } from '../../shell/ajustes'
import { iniciarTraducoes } from '../../shell/i18n'
import { Button } from '../../shell/ui'
import { DialogoCustoDaOperacao, DialogoHistoricoDoItem, type AberturaDoHistorico } from '../../venda/custo'
import { entrarComoDemo, ligarHostDoCaso, mostrarDepoisDe, semearTabelas, terminalDoDemo, usarMoedaPadrao } from '../semeadura'
import { montarCena } from '../cena'

declare global {
  interface Window {
    __eventos: unknown[]
  }
}
window.__eventos = []
ligarHostDoCaso()

const q = new URLSearchParams(location.search)
ajustes.baseApi = q.get('sim') ?? ''
usarMoedaPadrao()
iniciarTraducoes()

const linhas = {
  ...terminalDoDemo(),
  venda_itens: [
    { hibrido_id: 1, hibrido_venda_id: 501, sequencia: 1, produto_id: 2, descricao: 'Queijo minas', vl_produtos: '119.80', vl_custo: '62.50' },
    { hibrido_id: 2, hibrido_venda_id: 501, sequencia: 2, produto_id: 1, descricao: 'Camiseta básica', vl_produtos: '39.90', vl_custo: '18.40' },
    { hibrido_id: 3, hibrido_venda_id: 501, sequencia: 3, produto_id: 3, descricao: 'Caneca esmaltada', vl_produtos: '20.00', vl_custo: '25.00' },
    { hibrido_id: 4, hibrido_venda_id: 501, sequencia: 4, produto_id: 4, descricao: 'Kit café da manhã', vl_produtos: '25.00', vl_custo: '0' },
  ],
}

async function semear(): Promise<void> {
  // a page opened again over the same host finds its rows in place
  await semearTabelas(linhas)
  entrarComoDemo(2)
}

const historicoPedido = (): AberturaDoHistorico => ({
  cliente: q.get('cliente') ? { id: Number(q.get('cliente')), nome: 'MARIA DA SILVA SANTOS' } : null,
  produto: q.get('produto') ? { id: Number(q.get('produto')), descricao: 'Camiseta básica' } : null,
})

function Cena() {
  const [custo, setCusto] = useState<number | null>(q.get('custo') ? Number(q.get('custo')) : null)
  const [historico, setHistorico] = useState<AberturaDoHistorico | null>(q.get('historico') ? historicoPedido() : null)
  return (
    <main className="grid max-w-xs gap-3 p-6">
      <Button data-testid="abrir-custo" onClick={() => setCusto(Number(q.get('custo') ?? 501))}>
        custo
      </Button>
      <Button data-testid="abrir-historico" onClick={() => setHistorico(historicoPedido())}>
        histórico
      </Button>
      <DialogoCustoDaOperacao vendaId={custo} aoFechar={() => (window.__eventos.push('fechou-custo'), setCusto(null))} />
      <DialogoHistoricoDoItem aberto={historico} aoFechar={() => (window.__eventos.push('fechou-historico'), setHistorico(null))} aoVerVenda={(id) => window.__eventos.push({ venda: id })} />
    </main>
  )
}

mostrarDepoisDe(semear, () => montarCena(<Cena />))
