// The sub-panel the menu opened, wired to the closing hook.
import { formasDoCombinado, type Pagamento } from '../pagamentos'
import { modeloOrcamento } from '../../modeloVenda'
import { PainelAjustes } from './PainelAjustes'
import { PainelDinheiro } from './PainelDinheiro'
import { PainelIntencao } from './PainelIntencao'
import { PainelObservacao } from './PainelObservacao'
import { PainelPix } from './PainelPix'
import type { Fechamento } from './useFechamentoDaVenda'

export function PainelAtual({ f }: { f: Fechamento }) {
  const lancar = (p: Pagamento) => f.lancar(p)
  switch (f.painel) {
    case 'dinheiro':
      return <PainelDinheiro moedas={f.opcoes.moedas} pagamentos={f.pagamentos} saldo={f.saldo} sugerido={f.sugerido} aoLancar={lancar} />
    case 'pix':
      return <PainelPix contas={f.opcoes.contasPix} sugerido={f.sugerido} aoLancar={lancar} />
    case 'intencao':
      return (
        <PainelIntencao
          sugerido={f.sugerido}
          parcelasCartao={f.opcoes.parcelasCartao}
          tetoDoCheque={f.tetoDoCheque}
          formas={formasDoCombinado(f.modo)}
          orcamento={f.modo === 'orcamento' || f.venda?.modelo === modeloOrcamento}
          aoLancar={(r) => f.lancar({ tipo: 'intencao', ...r })}
        />
      )
    case 'ajustes':
      return <PainelAjustes totais={f.totais} ajustes={f.ajustes} aoAplicar={(a) => void f.aplicarAjustes(a)} />
    case 'observacao':
      return <PainelObservacao valor={f.observacao} restante={f.saldo.restante} receberNaEntrega={f.receberNaEntrega} aoAplicar={f.aplicarObservacao} />
    default:
      return null
  }
}
