// The manual of the consignment score: how the back office scores a customer and what
// each band allows; the current customer's band is highlighted. The terminal computes
// no score.
import type { ReactNode } from 'react'
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, juntarClasses } from '../../../shell/ui'
import { faixaDoScore, faixasScoreCondicional } from '../pais'

const B = ({ children }: { children: ReactNode }) => <strong className="font-semibold">{children}</strong>

function Secao({ titulo, children }: { titulo: string; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-2">
      <h3 className="text-base font-semibold">{titulo}</h3>
      {children}
    </section>
  )
}

export function RegrasCondicionalDialog({ open, onOpenChange, scoreAtual }: { open: boolean; onOpenChange: (aberto: boolean) => void; scoreAtual: number | null }) {
  const atual = faixaDoScore(scoreAtual)
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="flex max-h-[90vh] max-w-4xl flex-col">
        <DialogHeader>
          <DialogTitle>Regras Condicional</DialogTitle>
          <DialogDescription className="sr-only">Manual completo de regras do consignado</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-5 overflow-y-auto pr-2 text-sm leading-relaxed" data-manual-condicional="">
          <h2 className="text-lg font-bold">Manual de Regras do Consignado</h2>
          <Secao titulo="1. O Que é o Score de Consignado?">
            <p>
              O <B>Score de Consignado</B> é um sistema de pontuação que avalia o comportamento dos clientes ao receberem mercadorias no sistema de condicional.
            </p>
            <p>
              O score varia de <B>0 a 1.000</B>, onde <B>quanto maior a pontuação, mais confiável é o cliente</B> para receber produtos consignados.
            </p>
            <p>Essa pontuação leva em consideração fatores como:</p>
            <ul className="ml-4 flex flex-col gap-1">
              <li>✅ Tempo de devolução das peças</li>
              <li>✅ Quantidade de peças que o cliente ficou</li>
              <li>✅ Frequência de compras</li>
            </ul>
            <p>
              Com base na pontuação, o cliente é <B>classificado em categorias</B>, o que ajuda na decisão de liberar ou restringir novos consignados.
            </p>
          </Secao>
          <Secao titulo="2. Classificação de Clientes por Score">
            <table className="w-full border-collapse text-left text-xs">
              <thead>
                <tr className="border-b">
                  {['Score', 'Classificação', 'Descrição', 'Regras para Consignado'].map((c) => (
                    <th key={c} className="px-2 py-1.5 font-semibold">
                      {c}
                    </th>
                  ))}
                </tr>
              </thead>
              <tbody>
                {faixasScoreCondicional.map((f) => (
                  <tr key={f.score} data-faixa={f.score} data-atual={f === atual ? '' : undefined} className={juntarClasses('border-b align-top', f === atual && 'bg-primary/10 font-medium')}>
                    <td className="whitespace-nowrap px-2 py-1.5">{f.score}</td>
                    <td className="px-2 py-1.5">{`${f.marca} ${f.classe}`}</td>
                    <td className="px-2 py-1.5">{f.descricao}</td>
                    <td className="px-2 py-1.5">{f.regra}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </Secao>
          <Secao titulo="3. Como o Score é Calculado?">
            <p>
              O score inicial de um cliente começa em <B>500 pontos</B> e vai aumentando ou diminuindo conforme o comportamento dele no sistema.
            </p>
            <div className="rounded-md border p-3">
              <p className="font-medium">🔹 O que AUMENTA o score:</p>
              <ul className="ml-4">
                <li>✔ Cliente comprou todas as peças <B>(+50)</B></li>
                <li>✔ Cliente comprou metade ou mais das peças <B>(+30)</B></li>
                <li>✔ Cliente comprou pelo menos 1 peça <B>(+10)</B></li>
                <li>✔ Cliente devolveu tudo no prazo <B>(+10)</B></li>
              </ul>
            </div>
            <div className="rounded-md border p-3">
              <p className="font-medium">🔻 O que DIMINUI o score:</p>
              <ul className="ml-4">
                <li>❌ Cliente não ficou com nada <B>(-50)</B></li>
                <li>❌ Atrasou a devolução entre 6 a 10 dias <B>(-20)</B></li>
                <li>❌ Atrasou a devolução mais de 10 dias <B>(-50)</B></li>
              </ul>
            </div>
            <p>🔒 O score é sempre mantido dentro da faixa de 0 a 1.000.</p>
          </Secao>
          <Secao titulo="4. Exemplo de Funcionamento">
            <p>
              <B>Exemplo:</B> Cliente recebe 5 peças consignadas, fica com 2 e devolve 3 com 8 dias de atraso.
            </p>
            <p>
              • Pegou 5 peças e ficou com 2 → <B>+30 pontos</B>
            </p>
            <p>
              • Devolveu com 8 dias de atraso → <B>-20 pontos</B>
            </p>
            <p>🔹 Novo Score = Score Atual + 30 - 20</p>
            <p>
              Se o score anterior era 500, novo score = <B>510</B>.
            </p>
          </Secao>
          <Secao titulo="5. Identificação no Sistema">
            <p>Cada cliente terá seu score visível no cadastro e uma indicação visual da sua classificação, como:</p>
            <ul className="ml-4">
              <li>🔴 <B>(0 - 200):</B> Cliente de Risco – Restrito</li>
              <li>🟡 <B>(201 - 500):</B> Cliente Regular – Atenção</li>
              <li>🟢 <B>(501 - 700):</B> Cliente Confiável – Aprovado</li>
              <li>⭐ <B>(701 - 900):</B> Cliente VIP – Preferencial</li>
              <li>👑 <B>(901 - 1000):</B> Cliente Premium – Exclusivo</li>
            </ul>
            <p>Isso permite decidir rapidamente se vale a pena liberar o consignado e quais condições devem ser aplicadas.</p>
          </Secao>
          <div className="rounded-md border bg-muted/40 p-3">
            <p>
              <B>Conclusão:</B> Este sistema ajuda a evitar prejuízos e garantir que os melhores clientes tenham prioridade.
            </p>
            <p>Sempre consulte o score e a classificação antes de liberar um consignado!</p>
            <p>📌 Dica: Clientes de score baixo podem melhorar comprando mais e devolvendo no prazo!</p>
          </div>
        </div>
      </DialogContent>
    </Dialog>
  )
}
