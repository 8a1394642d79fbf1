// Per currency: its rate, what is still missing in it and the cash received in it.
import { useTraducao } from '../../../shell/i18n'
import { formatarNumero } from '../../../shell/numeros'
import type { Pagamento } from '../pagamentos'
import { ehMoedaBase, sinalDoCambio, tabelaDasMoedas, type MoedaDoCaixa } from './contasDoPainel'

export function TabelaDasMoedas({ moedas, pagamentos, restante }: { moedas: readonly MoedaDoCaixa[]; pagamentos: readonly Pagamento[]; restante: string }) {
  const { t } = useTraducao()
  const linhas = tabelaDasMoedas(moedas, pagamentos, restante)
  return (
    <table className="w-full text-sm" data-testid="tabela-moedas">
      <thead className="text-left text-xs text-muted-foreground">
        <tr>
          <th className="py-1 font-medium">{t('fechamento.moedas.moeda')}</th>
          <th className="py-1 font-medium">{t('fechamento.moedas.cambio')}</th>
          <th className="py-1 text-right font-medium">{t('fechamento.moedas.faltaEm')}</th>
          <th className="py-1 text-right font-medium">{t('fechamento.moedas.recebidoEm')}</th>
        </tr>
      </thead>
      <tbody>
        {linhas.map(({ moeda: m, falta, recebido }) => (
          <tr key={m.moeda_id} className="border-t tabular-nums">
            <td className="py-1">{m.descricao || m.simbolo}</td>
            <td className="py-1">{ehMoedaBase(m) ? '—' : `${sinalDoCambio(m)} ${String(m.cambio)}`}</td>
            <td className="py-1 text-right">
              {m.simbolo} {formatarNumero(falta, 2)}
            </td>
            <td className="py-1 text-right">
              {m.simbolo} {formatarNumero(recebido, 2)}
            </td>
          </tr>
        ))}
      </tbody>
    </table>
  )
}
