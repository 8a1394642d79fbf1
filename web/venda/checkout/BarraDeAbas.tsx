// One tab per open sale, coloured by the document it will become.
import { Plus, X } from 'lucide-react'
import { useTraducao } from '../../shell/i18n'
import { Kbd } from '../../shell/ui'
import { juntarClasses } from '../../shell/ui/juntarClasses'
import { tipoDoDocumento, type AbaVenda, type TipoDocumentoVenda } from '../modeloVenda'

const cores: Record<TipoDocumentoVenda, { ativa: string; borda: string }> = {
  orcamento: { ativa: 'bg-doc-orcamento text-doc-orcamento-foreground', borda: 'border-l-doc-orcamento' },
  nfce: { ativa: 'bg-doc-nfce text-doc-nfce-foreground', borda: 'border-l-doc-nfce' },
  dav: { ativa: 'bg-primary text-primary-foreground', borda: 'border-l-primary' },
}

export interface PropsBarraDeAbas {
  vendas: readonly AbaVenda[]
  ativa: number
  aoAtivar(numero: number): void
  aoFechar(numero: number): void
  aoNova(): void
}

export function BarraDeAbas({ vendas, ativa, aoAtivar, aoFechar, aoNova }: PropsBarraDeAbas) {
  const { t } = useTraducao()
  return (
    <div className="flex items-stretch gap-1 overflow-x-auto border-b bg-muted/40 px-2 pt-1" role="tablist" data-testid="barra-abas">
      {vendas.map((v) => {
        const tipo = tipoDoDocumento(v.modelo, v.cabecalho)
        const eAtiva = v.numero === ativa
        return (
          <div
            key={v.numero}
            role="tab"
            aria-selected={eAtiva}
            data-testid={`aba-${v.numero}`}
            data-tipo={tipo}
            className={juntarClasses(
              'flex max-w-64 shrink-0 items-center gap-1 rounded-t-md border border-b-0 border-l-4 text-sm',
              eAtiva ? cores[tipo].ativa + ' border-transparent' : 'bg-background ' + cores[tipo].borda,
            )}
          >
            <button type="button" tabIndex={-1} className="flex min-w-0 items-center gap-1.5 py-1.5 pl-2" onClick={() => aoAtivar(v.numero)}>
              <span className="truncate font-medium">{v.rotulo}</span>
              {v.itens.length > 0 ? <span className="rounded-full bg-black/15 px-1.5 text-2xs tabular-nums">{v.itens.length}</span> : null}
            </button>
            <button
              type="button"
              tabIndex={-1}
              className="mr-1 rounded p-0.5 opacity-70 hover:bg-black/10 hover:opacity-100"
              title={t('venda.abas.fechar')}
              aria-label={t('venda.abas.fechar')}
              onClick={() => aoFechar(v.numero)}
            >
              <X className="size-3.5" />
            </button>
          </div>
        )
      })}
      <button type="button" tabIndex={-1} className="flex shrink-0 items-center gap-1 rounded-t-md px-2 py-1.5 text-sm hover:bg-muted" title={t('venda.abas.novaDica')} onClick={aoNova} data-testid="aba-nova">
        <Plus className="size-4" />
        {t('venda.abas.nova')}
        <Kbd>F5</Kbd>
      </button>
    </div>
  )
}
