// The small pieces the title and settlement details share: cards, labelled fields,
// badges, the tab row and the footer.
import { ExternalLink } from 'lucide-react'
import type { ReactNode } from 'react'
import { formatarDataHora } from '../../../shell/datas'
import { useTraducao } from '../../../shell/i18n'
import { Button, juntarClasses } from '../../../shell/ui'
import { abrirUrl } from './abrirUrl'
import { classesDoTom, type Tom } from '../historico/colunasHistorico'

export type TomEtiqueta = Tom

export function Etiqueta({ tom, children, dado }: { tom: TomEtiqueta; children: ReactNode; dado?: string }) {
  return (
    <span data-etiqueta={dado} className={juntarClasses('inline-flex items-center whitespace-nowrap rounded-md border px-1.5 text-xs font-semibold leading-5', classesDoTom[tom])}>
      {children}
    </span>
  )
}

export function Cartao({ rotulo, children, sub, className, dado }: { rotulo: string; children: ReactNode; sub?: string; className?: string; dado: string }) {
  return (
    <div className="min-w-0 rounded-lg border p-3" data-cartao={dado}>
      <p className="text-xs text-muted-foreground">{rotulo}</p>
      <p className={juntarClasses('truncate text-lg font-semibold', className)} data-valor="">
        {children}
      </p>
      {sub ? (
        <p className="text-xs text-muted-foreground" data-sub="">
          {sub}
        </p>
      ) : null}
    </div>
  )
}

export function Campo({ rotulo, children }: { rotulo: string; children: ReactNode }) {
  return (
    <div className="grid grid-cols-[9rem_1fr] gap-2 text-sm" data-campo-rotulo={rotulo}>
      <span className="text-muted-foreground">{rotulo}</span>
      <span className="min-w-0 break-words">{children}</span>
    </div>
  )
}

export function Abas<K extends string>({ abas, atual, aoMudar }: { abas: { chave: K; rotulo: string }[]; atual: K; aoMudar: (k: K) => void }) {
  return (
    <div className="flex flex-wrap gap-1" role="tablist">
      {abas.map((a) => (
        <Button key={a.chave} type="button" role="tab" size="sm" variant={a.chave === atual ? 'default' : 'ghost'} aria-selected={a.chave === atual} onClick={() => aoMudar(a.chave)} data-aba-detalhe={a.chave}>
          {a.rotulo}
        </Button>
      ))}
    </div>
  )
}

export function Rodape({ cadastro, extra, acoes, aoFechar }: { cadastro: string; extra?: string; acoes?: ReactNode; aoFechar: () => void }) {
  const { t } = useTraducao()
  return (
    <footer className="flex flex-wrap items-center gap-3 border-t pt-3 text-xs text-muted-foreground">
      <span>
        {t('billPayable.cadastro')} {cadastro}
      </span>
      {extra ? <span>{extra}</span> : null}
      <span className="ml-auto flex items-center gap-2">
        {acoes}
        <Button type="button" variant="outline" onClick={aoFechar} data-fechar-detalhe="">
          {t('common.close')}
        </Button>
      </span>
    </footer>
  )
}

const tx = (v: unknown): string => (v === null || v === undefined ? '' : String(v).trim())
const carimbo = (v: unknown) => formatarDataHora(v as string) || '-'

export function ListaAnexos({ anexos, vazio, descricao }: { anexos: Record<string, unknown>[]; vazio: string; descricao: 'obs' | 'descricao' }) {
  const { t } = useTraducao()
  if (anexos.length === 0) return <p className="py-6 text-center text-sm text-muted-foreground">{vazio}</p>
  return (
    <ul className="grid gap-2">
      {anexos.map((a, i) => (
        <li key={tx(a.id) || i} className="flex flex-wrap items-center gap-3 rounded-lg border px-3 py-2 text-sm" data-anexo="">
          <span className="font-medium">{tx(a.n_arquivo) || `#${tx(a.arquivo_id)}`}</span>
          <span className="text-muted-foreground">{tx(a.n_tipo_arquivo) || (descricao === 'descricao' ? '—' : '')}</span>
          <span>{tx(a[descricao])}</span>
          <span className="text-muted-foreground">{carimbo(a.datacriacao)}</span>
          <Button type="button" variant="outline" size="sm" className="ml-auto" onClick={() => void abrirUrl(tx(a.url))}>
            <ExternalLink className="size-4" />
            {t('billPayable.baixar')}
          </Button>
        </li>
      ))}
    </ul>
  )
}
