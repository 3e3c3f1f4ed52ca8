#include "printing/banded/da_evento_rl.h"

#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/eventos/env_evento.h"
#include "fiscal/nfe/model/nfe.h"
#include "platform/report/print.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "printing/banded/banded_internal.h"
#include "printing/banded/danfe_rl.h"
#include "printing/banded/danfe_rl_internal.h"
#include "printing/base/textos_internal.h"

namespace printing {

using namespace banded;
using report::TBand;
using report::TBandType;

namespace {

constexpr double kLarguraDaEventoRl = 740;
constexpr int kTagDado = 70;
constexpr const char* kAutorPDFDaEventoRl = "Projeto RUVi";

// Captions 6 points, data 9 points bold, block titles 10 points bold.
const TEstiloLinha& EstiloDaEventoRl() {
  static const TEstiloLinha e{8, 12, true, 10, kTagDado, "Arial"};
  return e;
}

TBand& Bloco(report::TReport& r, const std::string& nome, const std::string& titulo, double altura) {
  TBand& b = r.AddBand(TBandType::Detail, nome);
  b.Height = altura;
  Rotulo(b, nome + "_t", 0, 2, kLarguraDaEventoRl, 15, titulo, 13, true);
  return b;
}

std::string Documento(const std::string& doc) {
  const std::string d = rtl::OnlyAlphaNum(doc);
  if (d.empty()) return "";
  return d.size() == 11 ? dfe::FormatarCPF(d) : dfe::FormatarCNPJ(d);
}

std::string Endereco(const std::string& xLgr, const std::string& nro, const std::string& xCpl) {
  std::string s = xLgr + ", " + nro;
  if (!xCpl.empty()) s += " " + xCpl;
  return s;
}

}  // namespace

TfrlDANFeEventoRL::TfrlDANFeEventoRL(TRUViNFeDANFeRL& d, const nfe::TInfEventoCollectionItem& e,
                                     const nfe::TNFe* n)
    : fpNFe(nullptr), fpDANFe(&d), fpEventoNFe(&e) {
  RLEvento_.Page = report::TPageSetup::A4();
  RLEvento_.ShowProgress = false;
  RLPDFFilter1_.Options.Author = kAutorPDFDaEventoRl;
  RLPDFFilter1_.Options.Creator = kAutorPDFDaEventoRl;
  fpNFe = n;
}

TfrlDANFeEventoRL::~TfrlDANFeEventoRL() = default;

void TfrlDANFeEventoRL::InformarDadosDocumentoPDF() {
  if (fpNFe == nullptr) return;
  const nfe::TNFe& n = *fpNFe;
  const std::string numero = fpDANFe->FormatarNumeroDocumento
                                 ? dfe::FormatarNumero("000,000,000", n.Ide.nNF)
                                 : std::to_string(n.Ide.nNF);
  RLPDFFilter1_.Options.Title = "Evento - Nota fiscal nº " + numero;
  RLPDFFilter1_.Options.Keywords = "Número:" + numero + "; Data de emissão: " + Data(n.Ide.dEmi) +
                                   "; Destinatário: " + n.Dest.xNome + "; CNPJ: " + n.Dest.CNPJCPF +
                                   "; Valor total: " + Moeda(n.Total.ICMSTot.vNF);
}

void TfrlDANFeEventoRL::Imprimir(TRUViNFeDANFeRL& d, const nfe::TInfEventoCollectionItem& e,
                                 const nfe::TNFe* n) {
  TfrlDANFeEventoRLRetrato f(d, e, n);
  dfe::TDFeReportFortes::AjustarReport(f.RLEvento(), d);
  if (d.MostraPreview) {
    if (n != nullptr) f.RLEvento().Title = Chave(*n);
    report::TPreparedPages& p = f.RLEvento().Prepare();
    report::Preview(p, f.RLEvento().Title, f.RLPDFFilter1().Options);
    return;
  }
  report::TPrintOptions o = f.RLEvento().PrintOptions;
  report::TPreparedPages& p = f.RLEvento().Prepare();
  if (o.JobTitle.empty()) o.JobTitle = f.RLEvento().Title;
  report::Print(p, o, f.RLPDFFilter1().Options);
}

void TfrlDANFeEventoRL::SalvarPDF(TRUViNFeDANFeRL& d, const nfe::TInfEventoCollectionItem& e,
                                  const nfe::TNFe* n, const std::string& AFile) {
  TfrlDANFeEventoRLRetrato f(d, e, n);
  dfe::TDFeReportFortes::AjustarReport(f.RLEvento(), d);
  dfe::TDFeReportFortes::AjustarFiltroPDF(f.RLPDFFilter1(), d, AFile);
  f.InformarDadosDocumentoPDF();
  f.RLPDFFilter1().Export(f.RLEvento().Prepare());
}

void TfrlDANFeEventoRL::SalvarPDF(TRUViNFeDANFeRL& d, const nfe::TInfEventoCollectionItem& e,
                                  const nfe::TNFe* n, rtl::TStream& AStream) {
  TfrlDANFeEventoRLRetrato f(d, e, n);
  dfe::TDFeReportFortes::AjustarReport(f.RLEvento(), d);
  dfe::TDFeReportFortes::AjustarFiltroStream(f.RLPDFFilter1(), d);
  f.RLPDFFilter1().Stream = &AStream;
  f.InformarDadosDocumentoPDF();
  f.RLPDFFilter1().Export(f.RLEvento().Prepare());
}

// --- The portrait layout ---------------------------------------------------------------------

struct TfrlDANFeEventoRLRetrato::Impl {
  explicit Impl(TfrlDANFeEventoRLRetrato& form) : f(form), r(form.RLEvento()), d(*form.fpDANFe) {}
  TfrlDANFeEventoRLRetrato& f;
  report::TReport& r;
  TRUViNFeDANFeRL& d;

  void Construir() {
    const double h = 30;
    // Page header: logo, title and the two notices, boxed.
    TBand& cab = r.AddBand(TBandType::PageHeader, "rlbCabecalho");
    cab.Height = 76;
    cab.AutoExpand = false;
    report::TImage& marca = Imagem(cab, "rliMarcaDagua", (kLarguraDaEventoRl - 353) / 2, 330, 353, 245);
    marca.Center = marca.Scaled = true;
    marca.Visible = false;
    Caixa(cab, "rlsCabecalho", 0, 0, kLarguraDaEventoRl, 72);
    report::TImage& logo = Imagem(cab, "rliLogo", 4, 4, 80, 64);
    logo.Center = logo.Scaled = true;
    Rotulo(cab, "rllTituloEvento", 8, 8, 730, 20, "", 16, true, THAlign::Center);
    Rotulo(cab, "rllLinha1", 8, 32, 730, 14, "Não possui valor fiscal. Simples representação do evento indicado abaixo.",
           11, false, THAlign::Center);
    Rotulo(cab, "rllLinha2", 8, 48, 730, 14, "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA.", 11, false,
           THAlign::Center);

    // The note, taken from the event's key.
    TBand& nota = Bloco(r, "rlbNota", "NOTA FISCAL ELETRÔNICA", 18 + 2 * h + 4);
    Caixa(nota, "rlsNota", 0, 18, kLarguraDaEventoRl, 2 * h + 1);
    LinhaH(nota, "rlsNota1", 0, 18 + h, 380);
    LinhaV(nota, "rlsNota2", 380, 18, 2 * h + 1);
    LinhaCampos(nota, 18, h,
                {{0, "MODELO", "rllModelo", THAlign::Center},
                 {60, "SÉRIE", "rllSerie", THAlign::Center},
                 {120, "NÚMERO", "rllNumero", THAlign::Center},
                 {240, "MÊS / ANO DA EMISSÃO", "rllEmissao", THAlign::Center}},
                380, EstiloDaEventoRl());
    LinhaCampos(nota, 18 + h, h, {{0, "CHAVE DE ACESSO", "rllChave", THAlign::Center}}, 380, EstiloDaEventoRl());
    report::TBarcode& bc = CodigoBarras(nota, "rlbCodigoBarras", 390, 24, 340, 2 * h - 12);
    bc.Margin = 12;

    // The event.
    TBand& ev = Bloco(r, "rlbEvento", "", 18 + 3 * h + 4);
    Caixa(ev, "rlsEvento", 0, 18, kLarguraDaEventoRl, 3 * h + 1);
    LinhaH(ev, "rlsEvento1", 0, 18 + h, kLarguraDaEventoRl);
    LinhaH(ev, "rlsEvento2", 0, 18 + 2 * h, kLarguraDaEventoRl);
    LinhaCampos(ev, 18, h,
                {{0, "ORGAO", "rllOrgao", THAlign::Center},
                 {80, "AMBIENTE", "rllTipoAmbiente"},
                 {330, "DATA / HORA DO EVENTO", "rllEmissaoEvento", THAlign::Center},
                 {520, "EVENTO", "rllTipoEvento", THAlign::Center}},
                kLarguraDaEventoRl, EstiloDaEventoRl());
    LinhaCampos(ev, 18 + h, h,
                {{0, "DESCRIÇÃO DO EVENTO", "rllDescricaoEvento"},
                 {520, "SEQUÊNCIA DO EVENTO", "rllSequenciaEvento", THAlign::Center},
                 {630, "VERSÃO DO EVENTO", "rllVersaoEvento", THAlign::Center}},
                kLarguraDaEventoRl, EstiloDaEventoRl());
    LinhaCampos(ev, 18 + 2 * h, h,
                {{0, "STATUS", "rllStatus"},
                 {400, "PROTOCOLO", "rllProtocolo", THAlign::Center},
                 {560, "DATA / HORA DO REGISTRO", "rllDataHoraRegistro", THAlign::Center}},
                kLarguraDaEventoRl, EstiloDaEventoRl());

    // Justification.
    TBand& ju = Bloco(r, "rlbJustificativa", "JUSTIFICATIVA", 18 + 40 + 4);
    report::TShape& mj = Caixa(ju, "rlsJustificativa", 0, 18, kLarguraDaEventoRl, 40);
    mj.StretchWithBand = true;
    Memo(ju, "rlmJustificativa", 4, 22, kLarguraDaEventoRl - 8, 32, 12, true, THAlign::Left, kTagDado, true);

    // Issuer and recipient.
    Parte("rlbEmitente", "EMITENTE", "rllEmit");
    Parte("rlbDestinatario", "DESTINATÁRIO / REMETENTE", "rllDest");

    // Description and correction.
    TBand& de = Bloco(r, "rlbDescricao", "", 18 + 40 + 4);
    report::TShape& md = Caixa(de, "rlsDescricao", 0, 18, kLarguraDaEventoRl, 40);
    md.StretchWithBand = true;
    Memo(de, "rlmDescricao", 4, 22, kLarguraDaEventoRl - 8, 32, 11, false, THAlign::Left, 0, true);
    TBand& ct = Bloco(r, "rlbCorrecaoTitulo", "CORREÇÃO", 20);
    (void)ct;
    TBand& co = r.AddBand(TBandType::Detail, "rlbCorrecao");
    co.Height = 44;
    report::TShape& mc = Caixa(co, "rlsCorrecao", 0, 0, kLarguraDaEventoRl, 40);
    mc.StretchWithBand = true;
    Memo(co, "rlmCorrecao", 4, 4, kLarguraDaEventoRl - 8, 32, 12, true, THAlign::Left, kTagDado, true);

    // Footer.
    TBand& ro = r.AddBand(TBandType::PageFooter, "rlbRodape");
    ro.Height = 16;
    LinhaH(ro, "rlsRodape", 0, 1, kLarguraDaEventoRl);
    Rotulo(ro, "rllDataHoraImpressao", 0, 4, 450, 11, "", 8);
    Rotulo(ro, "rllSistema", 380, 4, 360, 11, "", 8, false, THAlign::Right);
  }

  void Parte(const char* nomeBanda, const char* titulo, const std::string& p) {
    const double h = 30;
    TBand& b = Bloco(r, nomeBanda, titulo, 18 + 3 * h + 4);
    Caixa(b, p + "Quadro", 0, 18, kLarguraDaEventoRl, 3 * h + 1);
    LinhaH(b, p + "L1", 0, 18 + h, kLarguraDaEventoRl);
    LinhaH(b, p + "L2", 0, 18 + 2 * h, kLarguraDaEventoRl);
    const std::string nome = p + "Nome", doc = p + "CNPJ", end = p + "Endereco", bairro = p + "Bairro",
                      cep = p + "CEP", mun = p + "Municipio", fone = p + "Fone", uf = p + "UF", ie = p + "IE";
    LinhaCampos(b, 18, h, {{0, "NOME / RAZÃO SOCIAL", nome.c_str()}, {520, "CNPJ / CPF", doc.c_str(), THAlign::Center}},
                kLarguraDaEventoRl, EstiloDaEventoRl());
    LinhaCampos(b, 18 + h, h,
                {{0, "ENDEREÇO", end.c_str()},
                 {400, "BAIRRO / DISTRITO", bairro.c_str()},
                 {620, "CEP", cep.c_str(), THAlign::Center}},
                kLarguraDaEventoRl, EstiloDaEventoRl());
    LinhaCampos(b, 18 + 2 * h, h,
                {{0, "MUNICÍPIO", mun.c_str()},
                 {300, "FONE / FAX", fone.c_str()},
                 {460, "UF", uf.c_str(), THAlign::Center},
                 {520, "INSCRIÇÃO ESTADUAL", ie.c_str()}},
                kLarguraDaEventoRl, EstiloDaEventoRl());
  }

  void Preparar() {
    const nfe::TInfEventoCollectionItem& e = *f.fpEventoNFe;
    const nfe::TInfEvento& ie = e.InfEvento;
    const nfe::TNFe* n = f.fpNFe;
    // 1. Margins; 2. the font family and the bold rule of the data fields.
    dfe::TDFeReportFortes::AjustarMargem(r, d);
    const std::string fonte = NomeFonte(d);
    ParaCadaBanda(r, [&](TBand& b) {
      for (const auto& c : b.Controls()) {
        auto* l = dynamic_cast<report::TLabel*>(c.get());
        if (l == nullptr) continue;
        l->Font.Name = fonte;
        if (d.Fonte().Nome == nfCourierNew) l->Font.Size -= 1;
        if (l->Tag == kTagDado) l->Font.Bold = d.Fonte().Negrito;
      }
    });
    // 3. The parties only with a note; 4. the blocks by event type.
    Banda(r, "rlbEmitente").Visible = Banda(r, "rlbDestinatario").Visible = n != nullptr;
    bool justificativa = true, descricao = true, tituloCorrecao = true, correcao = true;
    switch (ie.tpEvento) {
      case dfe::teCCe:
        justificativa = false;
        break;
      case dfe::teCancelamento:
      case dfe::teManifDestConfirmacao:
      case dfe::teManifDestCiencia:
      case dfe::teManifDestDesconhecimento:
      case dfe::teManifDestOperNaoRealizada:
      case dfe::teCancSubst:
        descricao = correcao = tituloCorrecao = false;
        break;
      case dfe::teEPECNFe:
        justificativa = tituloCorrecao = correcao = false;
        break;
      default:
        break;
    }
    // 5.1 Logo and watermark.
    report::TImage& logo = I(r, "rliLogo");
    const bool comLogo = dfe::TDFeReportFortes::CarregarLogo(logo, d.Logo);
    for (const char* nome : {"rllTituloEvento", "rllLinha1", "rllLinha2"}) {
      L(r, nome).Left = comLogo ? 88 : 8;
      L(r, nome).Width = comLogo ? 650 : 730;
    }
    report::TImage& marca = I(r, "rliMarcaDagua");
    marca.Visible = false;
    if (!d.MarcadAgua.empty() && rtl::FileExists(d.MarcadAgua)) {
      marca.Picture.LoadFromFile(d.MarcadAgua);
      marca.Visible = true;
    }
    // 5.2 The note from the event's key.
    const std::string chave = dfe::ChaveSemPrefixo(ie.chNFe);
    auto parte = [&](int de, int n) { return rtl::UTF8Copy(chave, de, n); };
    L(r, "rllModelo").Caption = parte(21, 2);
    L(r, "rllSerie").Caption = parte(23, 3);
    L(r, "rllNumero").Caption = parte(26, 3) + "." + parte(29, 3) + "." + parte(32, 3);
    L(r, "rllEmissao").Caption = parte(5, 2) + "/" + parte(3, 2);
    L(r, "rllChave").Caption = dfe::SepararChaveEmBlocos(chave);
    report::TBarcode& bc = B(r, "rlbCodigoBarras");
    bc.Kind = report::TBarcode::TKind::Code128C;
    bc.Caption = chave;
    // 5.3 The event.
    L(r, "rllOrgao").Caption = std::to_string(ie.cOrgao());
    L(r, "rllTipoAmbiente").Caption = ie.tpAmb == dfe::taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL";
    L(r, "rllEmissaoEvento").Caption = DataHora(ie.dhEvento);
    L(r, "rllTipoEvento").Caption = ie.TipoEvento();
    L(r, "rllDescricaoEvento").Caption = ie.DescEvento();
    L(r, "rllSequenciaEvento").Caption = std::to_string(ie.nSeqEvento);
    L(r, "rllVersaoEvento").Caption = ie.versaoEvento;
    const nfe::TRetInfEvento& ret = e.RetInfEvento;
    L(r, "rllStatus").Caption = ret.cStat != 0 ? std::to_string(ret.cStat) + " - " + ret.xMotivo : "";
    L(r, "rllProtocolo").Caption = ret.nProt;
    L(r, "rllDataHoraRegistro").Caption = ret.dhRegEvento >= 2 ? DataHora(ret.dhRegEvento) : "";
    // 5.4 The parties.
    if (n != nullptr) {
      const nfe::TenderEmit& ee = n->Emit.EnderEmit;
      Partes("rllEmit", n->Emit.xNome, n->Emit.CNPJCPF, Endereco(ee.xLgr, ee.nro, ee.xCpl), ee.xBairro, ee.CEP,
             ee.xMun, ee.fone, ee.UF, n->Emit.IE);
      const nfe::TEnderDest& ed = n->Dest.EnderDest;
      Partes("rllDest", n->Dest.xNome, n->Dest.CNPJCPF, Endereco(ed.xLgr, ed.nro, ed.xCpl), ed.xBairro, ed.CEP,
             ed.xMun, ed.fone, ed.UF, n->Dest.IE);
    }
    // 5.5 The description and correction shown again, titled by the event's description.
    const nfe::TDetEvento& det = ie.detEvento;
    const std::string quebra = d.CaractereQuebraDeLinha();
    L(r, "rllTituloEvento").Caption = det.descEvento;
    std::string tituloDescricao = L(r, "rlbDescricao_t").Caption;
    std::string textoDescricao, textoCorrecao, textoJustificativa;
    switch (ie.tpEvento) {
      case dfe::teCCe:
        tituloDescricao = "CONDIÇÕES DE USO";
        textoDescricao = rtl::StringReplace(TrocarQuebra(det.xCondUso(), quebra, "\n"), ": I", ":\nI",
                                            rtl::rfReplaceAll);
        textoCorrecao = TrocarQuebra(det.xCorrecao, quebra, "\n");
        break;
      case dfe::teCancelamento:
      case dfe::teManifDestOperNaoRealizada:
        textoJustificativa = det.xJust;
        break;
      case dfe::teCancSubst:
        textoJustificativa = det.xJust + "\n" + det.chNFeRef;
        break;
      case dfe::teEPECNFe:
        L(r, "rllTituloEvento").Caption = "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC";
        tituloDescricao = "DESCRIÇÃO";
        textoDescricao = "Destinatário    : " + det.dest.CNPJCPF + "\nValor da Nota   : " +
                         dfe::FormatarNumero("#,###,###,###,##0.00", det.vNF.ToDouble()) +
                         "\nValor do ICMS   : " + dfe::FormatarNumero("#,###,###,###,##0.00", det.vICMS.ToDouble()) +
                         "\nValor do ICMS ST: " + dfe::FormatarNumero("#,###,###,###,##0.00", det.vST.ToDouble());
        break;
      case dfe::teCanPedProrrog1:
      case dfe::teCanPedProrrog2:
        tituloDescricao = "Identificação do Pedido Cancelado";
        textoDescricao = det.idPedidoCancelado;
        break;
      case dfe::teComprEntregaNFe:
        tituloDescricao = "DESCRIÇÃO";
        textoDescricao = "Destinatário: " + det.xNome + "\nData/Hora   : " +
                         rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", det.dhEntrega, Brasil()) +
                         "\nNum. Doc.   : " + det.nDoc;
        break;
      case dfe::teAtorInteressadoNFe:
        tituloDescricao = "ATOR";
        for (int i = 0; i < det.autXML.Count(); ++i) {
          if (i > 0) textoDescricao += "\n";
          textoDescricao += "CNPJ/CPF: " + det.autXML.Items(i).CNPJCPF;
        }
        break;
      case dfe::teInsucessoEntregaNFe:
      case dfe::teCancInsucessoEntregaNFe:
        textoJustificativa = det.xJustMotivo;
        descricao = tituloCorrecao = correcao = false;
        break;
      case dfe::teConcFinanceira:
      case dfe::teCancConcFinanceira:
        descricao = tituloCorrecao = correcao = false;
        break;
      default:
        break;
    }
    L(r, "rlbDescricao_t").Caption = tituloDescricao;
    M(r, "rlmDescricao").Caption = textoDescricao;
    M(r, "rlmCorrecao").Caption = textoCorrecao;
    M(r, "rlmJustificativa").Caption = textoJustificativa;
    Banda(r, "rlbJustificativa").Visible = justificativa;
    Banda(r, "rlbDescricao").Visible = descricao;
    Banda(r, "rlbCorrecaoTitulo").Visible = tituloCorrecao;
    Banda(r, "rlbCorrecao").Visible = correcao;
    // 7. The event block's heading; 8. the footer.
    L(r, "rlbEvento_t").Caption = L(r, "rllTituloEvento").Caption;
    L(r, "rllSistema").Caption = d.Sistema;
    L(r, "rllSistema").Visible = !d.Sistema.empty();
    L(r, "rllDataHoraImpressao").Caption =
        "DATA / HORA DA IMPRESSÃO: " + DataHora(rtl::Now()) + " - " + d.Usuario;
    L(r, "rllDataHoraImpressao").Visible = !d.Usuario.empty();
  }

  void Partes(const std::string& p, const std::string& nome, const std::string& doc, const std::string& end,
              const std::string& bairro, int cep, const std::string& mun, const std::string& fone,
              const std::string& uf, const std::string& ie) {
    L(r, p + "Nome").Caption = nome;
    L(r, p + "CNPJ").Caption = Documento(doc);
    L(r, p + "Endereco").Caption = end;
    L(r, p + "Bairro").Caption = bairro;
    L(r, p + "CEP").Caption = dfe::FormatarCEP(cep);
    L(r, p + "Municipio").Caption = mun;
    L(r, p + "Fone").Caption = dfe::FormatarFone(fone);
    L(r, p + "UF").Caption = uf;
    L(r, p + "IE").Caption = ie;
  }
};

TfrlDANFeEventoRLRetrato::TfrlDANFeEventoRLRetrato(TRUViNFeDANFeRL& d, const nfe::TInfEventoCollectionItem& e,
                                                   const nfe::TNFe* n)
    : TfrlDANFeEventoRL(d, e, n), impl_(std::make_unique<Impl>(*this)) {
  impl_->Construir();
  if (d.AlterarEscalaPadrao) report::Reescalar(RLEvento(), d.NovaEscala / 96.0);
  RLEvento().BeforePrint = [this](report::TReport&) { RLEventoBeforePrint(); };
}

TfrlDANFeEventoRLRetrato::~TfrlDANFeEventoRLRetrato() = default;

void TfrlDANFeEventoRLRetrato::RLEventoBeforePrint() { impl_->Preparar(); }

}  // namespace printing
