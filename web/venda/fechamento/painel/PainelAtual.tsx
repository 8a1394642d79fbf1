// The sub-panel the menu opened, wired to the closing hook.
import { formasDoCombinado, type Pagamento } from '../pagamentos'
import { modeloOrcamento } from '../../modeloVenda'
import { PainelAjustes } from './PainelAjustes'
import { PainelCartao } from './PainelCartao'
import { PainelCheque } from './PainelCheque'
import { PainelCrediario } from './PainelCrediario'
import { PainelDinheiro } from './PainelDinheiro'
import { PainelIntencao } from './PainelIntencao'
import { PainelNfce } from './PainelNfce'
import { PainelObservacao } from './PainelObservacao'
import { PainelPix } from './PainelPix'
import { PainelVale } from './PainelVale'
import { PainelValePresente } from './PainelValePresente'
import type { Fechamento } from './useFechamentoDaVenda'

export function PainelAtual({ f }: { f: Fechamento }) {
  const lancar = (p: Pagamento) => f.lancar(p)
  switch (f.painel) {
    case 'dinheiro':
      return <PainelDinheiro moedas={f.opcoes.moedas} pagamentos={f.pagamentos} saldo={f.saldo} sugerido={f.sugerido} aoLancar={lancar} />
    case 'pix':
      return <PainelPix contas={f.opcoes.contasPix} sugerido={f.sugerido} aoLancar={lancar} />
    case 'cartao':
      return (
        <PainelCartao
          bandeiras={f.opcoes.bandeiras}
          parcelasCartao={f.opcoes.parcelasCartao}
          sugerido={f.sugerido}
          totalDaCompra={f.totais.total}
          descontoOperadorPct={f.descontoOperadorPct}
          aoLancar={lancar}
        />
      )
    case 'cheque':
      return <PainelCheque sugerido={f.sugerido} aoLancar={(valor, cheque) => f.lancar({ tipo: 'cheque', valor, cheque }, true)} aoConcluir={() => void f.setPainel(null)} />
    case 'vale':
      return <PainelVale restante={f.saldo.restante} clienteId={f.clienteId} valesDoCliente={f.valesDoCliente} pagamentos={f.pagamentos} aoLancar={lancar} />
    case 'valePresente':
      return <PainelValePresente restante={f.saldo.restante} pagamentos={f.pagamentos} aoLancar={lancar} />
    case 'crediario':
      return (
        <PainelCrediario
          prazos={f.opcoes.prazos}
          sugerido={f.sugerido}
          totalDaCompra={f.totais.total}
          diaDaFicha={f.diaDaFicha}
          formasDoCliente={f.formasDoCliente}
          nParcelasDoCliente={f.nParcelasDoCliente}
          descontoOperadorPct={f.descontoOperadorPct}
          contasBoleto={f.opcoes.contasBoleto}
          aoLancar={(valor, prazoId, condicao, parcelas, extras) => f.lancar({ tipo: 'crediario', valor, prazoId, condicao, parcelas, ...extras })}
        />
      )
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
    case 'nfce':
      return f.nfce ? (
        <PainelNfce
          ativo={f.nfce.ativo}
          cpf={f.nfce.cpf}
          travado={f.nfce.travado}
          aoAplicar={(ativo, cpf) => {
            f.nfce?.aoAplicar(ativo, cpf)
            void f.setPainel(null)
          }}
        />
      ) : null
    default:
      return null
  }
}
