#include "fiscal/cte/print/dacte_rl_class.h"

#include <memory>
#include <vector>

#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/cte_conhecimentos.h"
#include "fiscal/cte/eventos/env_evento_cte.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/print/dacte_internal.h"
#include "fiscal/cte/webservices/cte_mensagens.h"
#include "platform/report/print.h"
#include "platform/report/report.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strings.h"

namespace cte {

namespace {

// Clears the one-print protocol text when the print ends, however it ends.
struct TUmaImpressao {
  TRUViCTeDACTeRL& d;
  ~TUmaImpressao() { d.LimparProtocoloSobreposto(); }
};

void Saida(TRUViCTeDACTeRL& d, report::TReport& r, report::TPreparedPages& paginas, const report::TPdfOptions& pdf) {
  if (d.MostraPreview) {
    report::Preview(paginas, r.Title, pdf);
    return;
  }
  report::TPrintOptions o = r.PrintOptions;
  if (o.JobTitle.empty()) o.JobTitle = r.Title;
  report::Print(paginas, o, pdf);
}

// An event's loaded CT-e: the first whose key is the event's.
const TCTe* CTeDoEvento(TRUViCTe& componente, const TInfEventoCollectionItem& evento) {
  const std::string chave = dfe::ChaveSemPrefixo(evento.InfEvento.chCTe);
  for (int i = 0; i < componente.Conhecimentos().Count(); ++i)
    if (dfe::ChaveSemPrefixo(componente.Conhecimentos().Items(i).CTe().infCTe.Id) == chave)
      return &componente.Conhecimentos().Items(i).CTe();
  return nullptr;
}

}  // namespace

TRUViCTeDACTeRL::TRUViCTeDACTeRL() { PrintDialog = true; }

std::string TRUViCTeDACTeRL::NomePDF(const std::string& padrao) {
  std::string nome = rtl::Trim(NomeDocumento()).empty() ? rtl::Trim(padrao) : rtl::Trim(NomeDocumento());
  std::string pasta = rtl::ExtractFilePath(nome);
  if (pasta.empty()) pasta = PathPDF();
  nome = rtl::ExtractFileName(nome);
  if (rtl::ExtractFileExt(nome).empty()) nome += ".pdf";
  return rtl::IncludeTrailingPathDelimiter(pasta) + nome;
}

void TRUViCTeDACTeRL::ImprimirDACTe(const TCTe* cte) {
  TUmaImpressao uma{*this};
  std::vector<const TCTe*> lista;
  if (cte != nullptr)
    lista.push_back(cte);
  else if (RUViCTE() != nullptr)
    for (int i = 0; i < RUViCTE()->Conhecimentos().Count(); ++i) lista.push_back(&RUViCTE()->Conhecimentos().Items(i).CTe());
  if (lista.empty()) return;
  const bool a5 = TamanhoPapel == tpA5;
  std::vector<std::unique_ptr<report::TReport>> formas;
  report::TCompositeReport job;
  for (const TCTe* c : lista) {
    formas.push_back(std::make_unique<report::TReport>());
    report::TReport& r = *formas.back();
    impressao::MontarDACTe(r, *c, *this, a5, ProtocoloSobreposto());
    impressao::AplicarEscalaRelatorio(r, *this);
    dfe::TDFeReportFortes::AjustarReport(r, *this);
    dfe::TDFeReportFortes::AjustarMargem(r, *this);
    job.Add(r);
  }
  report::TPreparedPages& paginas = job.Prepare();
  Saida(*this, *formas.front(), paginas, impressao::PropriedadesPDF(*lista.front(), "DACTE - Conhecimento nº "));
}

void TRUViCTeDACTeRL::ImprimirDACTePDF(const TCTe* cte) {
  TUmaImpressao uma{*this};
  SetArquivoPDFPublico("");
  auto salvar = [&](const TCTe& c) {
    const std::string arquivo = NomePDF(dfe::ChaveSemPrefixo(c.infCTe.Id) + "-cte.pdf");
    report::TReport r;
    impressao::MontarDACTe(r, c, *this, TamanhoPapel == tpA5, ProtocoloSobreposto());
    impressao::AplicarEscalaRelatorio(r, *this);
    dfe::TDFeReportFortes::AjustarReport(r, *this);
    dfe::TDFeReportFortes::AjustarMargem(r, *this);
    report::TPdfFilter filtro;
    dfe::TDFeReportFortes::AjustarFiltroPDF(filtro, *this, arquivo);
    filtro.Options = impressao::PropriedadesPDF(c, "DACTE - Conhecimento nº ");
    filtro.Export(r.Prepare());
    SetArquivoPDFPublico(filtro.FileName);
    return filtro.FileName;
  };
  if (cte != nullptr) {
    salvar(*cte);
    return;
  }
  if (RUViCTE() == nullptr) return;
  for (int i = 0; i < RUViCTE()->Conhecimentos().Count(); ++i) {
    Conhecimento& c = RUViCTE()->Conhecimentos().Items(i);
    c.SetNomeArqPDF(salvar(c.CTe()));
  }
}

void TRUViCTeDACTeRL::ImprimirDACTePDF(rtl::TStream* stream, const TCTe* cte) {
  TUmaImpressao uma{*this};
  if (stream == nullptr) throw ERUViCTeException("AStream precisa estar definido");
  auto escrever = [&](const TCTe& c) {
    stream->SetSize(0);
    report::TReport r;
    impressao::MontarDACTe(r, c, *this, false, ProtocoloSobreposto());
    impressao::AplicarEscalaRelatorio(r, *this);
    dfe::TDFeReportFortes::AjustarReport(r, *this);
    report::TPdfFilter filtro;
    dfe::TDFeReportFortes::AjustarFiltroStream(filtro, *this);
    filtro.Stream = stream;
    filtro.Options = impressao::PropriedadesPDF(c, "DACTE - Conhecimento nº ");
    filtro.Export(r.Prepare());
  };
  if (cte != nullptr) {
    escrever(*cte);
  } else if (RUViCTE() != nullptr) {
    for (int i = 0; i < RUViCTE()->Conhecimentos().Count(); ++i) escrever(RUViCTE()->Conhecimentos().Items(i).CTe());
  }
}

void TRUViCTeDACTeRL::ImprimirEVENTO(const TCTe* cte) {
  if (RUViCTE() == nullptr) return;
  TInfEventoCollection& eventos = RUViCTE()->EventoCTe().Evento();
  const bool carregados = RUViCTE()->Conhecimentos().Count() > 0;
  for (int i = 0; i < eventos.Count(); ++i) {
    const TCTe* doc = carregados ? CTeDoEvento(*RUViCTE(), eventos.Items(i)) : cte;
    report::TReport r;
    impressao::MontarEvento(r, eventos.Items(i), doc, *this);
    impressao::AplicarEscalaRelatorio(r, *this);
    dfe::TDFeReportFortes::AjustarReport(r, *this);
    dfe::TDFeReportFortes::AjustarMargem(r, *this);
    report::TPdfOptions pdf;
    if (doc != nullptr) pdf = impressao::PropriedadesPDF(*doc, "Evento - Conhecimento nº ");
    Saida(*this, r, r.Prepare(), pdf);
  }
}

void TRUViCTeDACTeRL::ImprimirEVENTOPDF(const TCTe* cte) {
  SetArquivoPDFPublico("");
  if (RUViCTE() == nullptr) return;
  TInfEventoCollection& eventos = RUViCTE()->EventoCTe().Evento();
  const bool carregados = cte == nullptr && RUViCTE()->Conhecimentos().Count() > 0;
  std::string arquivos;
  for (int i = 0; i < eventos.Count(); ++i) {
    const TCTe* doc = carregados ? CTeDoEvento(*RUViCTE(), eventos.Items(i)) : cte;
    const std::string arquivo =
        NomePDF(dfe::ChaveSemPrefixo(eventos.Items(i).InfEvento.Id) + "-procEventoCTe.pdf");
    report::TReport r;
    impressao::MontarEvento(r, eventos.Items(i), doc, *this);
    impressao::AplicarEscalaRelatorio(r, *this);
    dfe::TDFeReportFortes::AjustarReport(r, *this);
    dfe::TDFeReportFortes::AjustarMargem(r, *this);
    report::TPdfFilter filtro;
    dfe::TDFeReportFortes::AjustarFiltroPDF(filtro, *this, arquivo);
    if (doc != nullptr) filtro.Options = impressao::PropriedadesPDF(*doc, "DACTE - Conhecimento nº ");
    filtro.Export(r.Prepare());
    arquivos += (arquivos.empty() ? "" : "\r\n") + filtro.FileName;
    SetArquivoPDFPublico(arquivos);
  }
}

void TRUViCTeDACTeRL::ImprimirEVENTOPDF(rtl::TStream* stream, const TCTe* cte) {
  if (stream == nullptr) throw ERUViCTeException("AStream precisa estar definido");
  if (RUViCTE() == nullptr) return;
  TInfEventoCollection& eventos = RUViCTE()->EventoCTe().Evento();
  auto escrever = [&](const TInfEventoCollectionItem& e, const TCTe* doc) {
    report::TReport r;
    impressao::MontarEvento(r, e, doc, *this);
    impressao::AplicarEscalaRelatorio(r, *this);
    dfe::TDFeReportFortes::AjustarReport(r, *this);
    report::TPdfFilter filtro;
    dfe::TDFeReportFortes::AjustarFiltroStream(filtro, *this);
    filtro.Stream = stream;
    if (doc != nullptr) filtro.Options = impressao::PropriedadesPDF(*doc, "Evento - Nota fiscal nº ");
    filtro.Export(r.Prepare());
  };
  if (cte == nullptr && RUViCTE()->Conhecimentos().Count() > 0) {
    for (int i = 0; i < eventos.Count(); ++i) escrever(eventos.Items(i), CTeDoEvento(*RUViCTE(), eventos.Items(i)));
    return;
  }
  if (eventos.Count() == 0) return;
  if (cte != nullptr) {
    const std::string chave = dfe::ChaveSemPrefixo(cte->infCTe.Id);
    for (int i = 0; i < eventos.Count(); ++i)
      if (dfe::ChaveSemPrefixo(eventos.Items(i).InfEvento.chCTe) == chave) {
        escrever(eventos.Items(i), cte);
        return;
      }
  }
  escrever(eventos.Items(0), nullptr);
}

void TRUViCTeDACTeRL::ImprimirINUTILIZACAO(const TCTe* cte) {
  if (RUViCTE() == nullptr) return;
  report::TReport r;
  impressao::MontarInutilizacao(r, RUViCTE()->InutCTe(), *this);
  impressao::AplicarEscalaRelatorio(r, *this);
  dfe::TDFeReportFortes::AjustarReport(r, *this);
  dfe::TDFeReportFortes::AjustarMargem(r, *this);
  report::TPdfOptions pdf;
  if (cte != nullptr) pdf = impressao::PropriedadesPDF(*cte, "Inutilização - Conhecimento nº ");
  Saida(*this, r, r.Prepare(), pdf);
}

void TRUViCTeDACTeRL::ImprimirINUTILIZACAOPDF(const TCTe* cte) {
  if (RUViCTE() == nullptr) return;
  const std::string arquivo = NomePDF(dfe::ChaveSemPrefixo(RUViCTE()->InutCTe().ID) + "-procInutCTe.pdf");
  SetArquivoPDFPublico(arquivo);
  report::TReport r;
  impressao::MontarInutilizacao(r, RUViCTE()->InutCTe(), *this);
  impressao::AplicarEscalaRelatorio(r, *this);
  dfe::TDFeReportFortes::AjustarReport(r, *this);
  dfe::TDFeReportFortes::AjustarMargem(r, *this);
  report::TPdfFilter filtro;
  dfe::TDFeReportFortes::AjustarFiltroPDF(filtro, *this, arquivo);
  if (cte != nullptr) filtro.Options = impressao::PropriedadesPDF(*cte, "Inutilização - Conhecimento nº ");
  filtro.Export(r.Prepare());
}

}  // namespace cte
