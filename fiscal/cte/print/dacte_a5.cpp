// The A5 DACTE (210 x 148 mm, across): its own compact bands. The receipt stub at the top (or
// at the end), the header with the access key and the protocol, the parties, the cargo with
// its insurance and ICMS, the service value, the observations with the road data and the
// status banner, the originating documents four rows a page, the modal data and the system
// line.
#include <memory>

#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_report.h"
#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/cte.h"
#include "fiscal/cte/model/cte.h"
#include "fiscal/cte/print/dacte_internal.h"
#include "fiscal/cte/print/dacte_rl_class.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace cte::impressao {

namespace {

constexpr int kLinhasPorFolha = 4;
constexpr double kMeia = kLargura / 2;

bool PrimeiraPaginaA5(const TBand& b) { return b.Report().PageNumber() == 1; }

// A small box: its caption on top, the value below, clipped to the box.
void CampoA5(TBand& b, double l, double t, double w, double h, const std::string& titulo, const std::string& valor,
             double px = 7, bool negrito = false) {
  Caixa(b, l, t, w, h).StretchWithBand = false;
  Rotulo(b, l + 2, t, w - 4, 7, titulo, 5.5);
  Memo(b, l + 2, t + 7, w - 4, h - 7, valor, px, negrito, false);
}

void BlocoA5(TBand& b, double l, double t, double w, double h, const char* titulo, const TParte& p) {
  Caixa(b, l, t, w, h).StretchWithBand = false;
  Rotulo(b, l + 2, t + 1, 70, 8, titulo, 6);
  if (p.ender == nullptr) return;
  const TEndereco& e = *p.ender;
  Rotulo(b, l + 72, t + 1, w - 74, 8, p.xNome, 7, true);
  const std::string linhas = "ENDEREÇO " + e.xLgr + ", " + e.nro + "\n" + e.xCpl + " - " + e.xBairro +
                             "\nMUNICÍPIO " + e.xMun + " - " + e.UF + "   CEP " + dfe::FormatarCEP(e.CEP) +
                             "\nCNPJ/CPF " + CNPJCPF(p.CNPJCPF) + "   INSCRIÇÃO ESTADUAL " + p.IE + "\nFONE " +
                             dfe::FormatarFone(p.fone) + "   PAIS " + e.xPais;
  Memo(b, l + 2, t + 9, w - 4, h - 10, linhas, 6.5, false, false);
}

// The status banner: "" for none.
std::string FaixaA5(const TCTe& c) {
  const TProcCTe& p = c.procCTe;
  if (c.ide.tpAmb == dfe::taHomologacao) return "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
  if (p.cStat < 1) return "CT-E NÃO ENVIADO PARA SEFAZ";
  if (p.cStat == 101) return "CT-e CANCELADO";
  if (p.cStat == 110) return "CT-e DENEGADO";
  return p.cStat == 100 ? "" : p.xMotivo;
}

void CabecalhoA5(TBand& b, const TCTe& c, TRUViCTeDACTeRL& d, const std::string& protocolo) {
  const double h = b.Height - 2;
  Caixa(b, 0, 0, 300, h);
  bool expandido = false;
  const bool comLogo = LogoEmitente(b, d, 80, 50, 296, 74, expandido);
  if (!expandido) {
    const double x = comLogo ? 86 : 4;
    Memo(b, x, 3, 296 - x, 11, c.emit.xNome, 8, true, false);
    Memo(b, x, 14, 296 - x, h - 40, DadosEmitente(c, d, false), 6.5, false, false);
  }
  const TpcteTomador toma = c.ide.toma4.xNome.empty() ? c.ide.toma03.Toma : c.ide.toma4.toma;
  CampoA5(b, 0, h - 24, 100, 24, "TIPO DO CT-E", TipoCTeToDescricao(c.ide.tpCTe));
  CampoA5(b, 100, h - 24, 100, 24, "TIPO DO SERVIÇO", TipoServicoToDescricao(c.ide.tpServ));
  CampoA5(b, 200, h - 24, 100, 24, "TOMADOR DO SERVIÇO", TomadorToDescricao(toma));

  const bool qr = !rtl::Trim(c.infCTeSupl.qrCodCTe).empty();
  const double direita = qr ? 650 : kLargura;
  Caixa(b, 300, 0, kLargura - 300, h);
  Rotulo(b, 304, 1, 200, 14, "DACTE", 12, true);
  Memo(b, 304, 14, 200, 10, "Documento Auxiliar do Conhecimento de Transporte Eletrônico", 6, false, false);
  CampoA5(b, 504, 0, 100, 22, "MODAL", dfe::ModalToDescricao(c.ide.modal));
  CampoA5(b, 604, 0, 138, 22, "INSC. SUFRAMA DO DESTINATÁRIO", c.dest.ISUF);
  CampoA5(b, 300, 22, 40, 22, "MODELO", rtl::IntToStr(c.ide.modelo));
  CampoA5(b, 340, 22, 36, 22, "SÉRIE", rtl::IntToStrZero(c.ide.serie, 3));
  CampoA5(b, 376, 22, 74, 22, "NÚMERO", NumeroCTe(c.ide.nCT));
  CampoA5(b, 450, 22, 40, 22, "FOLHA", "");
  report::TSystemInfo& folha = b.AddSystemInfo("rllFolha");
  folha.Left = 452;
  folha.Top = 30;
  folha.Width = 36;
  folha.Height = 12;
  folha.Font = Fonte(7);
  folha.Format = "{page}/{pages}";
  CampoA5(b, 490, 22, direita - 490, 22, "DATA E HORA DE EMISSÃO", DataHora(c.ide.dhEmi));
  const std::string chave = dfe::ChaveSemPrefixo(c.infCTe.Id);
  Code128(b, 304, 45, direita - 308, 20, chave);
  Rotulo(b, 304, 65, direita - 308, 8, "Chave de acesso", 6);
  Rotulo(b, 304, 71, direita - 308, 11, dfe::SepararChaveEmBlocos(chave), 8, true, THAlign::Center);
  if (qr) {
    report::TQRCode& q = b.AddQRCode("imgQRCode");
    q.Left = 654;
    q.Top = 24;
    q.Width = 86;
    q.Height = 76;
    q.Data = c.infCTeSupl.qrCodCTe;
  }
  const TProtocolo p = ProtocoloCabecalho(c, d, protocolo, true);
  CampoA5(b, 300, 82, direita - 300, h - 82, p.titulo, p.valor, 8, true);
}

void Partes(TBand& b, const TCTe& c) {
  CampoA5(b, 0, 0, 300, 18, "CFOP - NATUREZA DA OPERAÇÃO", rtl::IntToStrZero(c.ide.CFOP, 4) + " - " + c.ide.natOp);
  CampoA5(b, 300, 0, 221, 18, "ORIGEM DA PRESTAÇÃO",
          c.ide.xMunIni + " - " + c.ide.UFIni + " - " + rtl::IntToStrZero(c.ide.cMunIni, 3));
  CampoA5(b, 521, 0, 221, 18, "DESTINO DA PRESTAÇÃO",
          c.ide.xMunFim + " - " + c.ide.UFFim + " - " + rtl::IntToStrZero(c.ide.cMunFim, 3));
  BlocoA5(b, 0, 18, kMeia, b.Height - 18, "REMETENTE", Remetente(c));
  BlocoA5(b, kMeia, 18, kMeia, b.Height - 18, "DESTINATÁRIO", Destinatario(c));
}

void CargaA5(TBand& b, const TCTe& c) {
  const TInfCarga& g = c.infCTeNorm.infCarga;
  CampoA5(b, 0, 0, 300, 20, "PRODUTO PREDOMINANTE", g.proPred);
  CampoA5(b, 300, 0, 292, 20, "OUTRAS CARACTERÍSTICAS DA CARGA", g.xOutCat);
  CampoA5(b, 592, 0, 150, 20, "VALOR TOTAL DA MERCADORIA", Moeda(g.vCarga));
  const std::array<std::string, 5> colunas = ColunasCarga(g, true);
  static const char* kTitulos[5] = {"PESO BRUTO (Kg)", "PESO BASE CÁLC. (Kg)", "PESO AFERIDO (Kg)",
                                    "CUBAGEM (M3)", "QTDE. VOLUMES (Unid)"};
  const double w = kLargura / 5;
  for (size_t i = 0; i < 5; ++i) CampoA5(b, static_cast<double>(i) * w, 20, w, 24, kTitulos[i], colunas[i], 6.5);
  const TSegCollectionItem* seg = c.infCTeNorm.seg.Count() > 0 ? &c.infCTeNorm.seg.Items(0) : nullptr;
  CampoA5(b, 0, 44, 250, 16, "NOME DA SEGURADORA", seg ? seg->xSeg : "");
  CampoA5(b, 250, 44, 150, 16, "RESPONSÁVEL", seg ? RspSegToDescricao(seg->respSeg) : "");
  CampoA5(b, 400, 44, 171, 16, "NÚMERO DA APÓLICE", seg ? seg->nApol : "");
  CampoA5(b, 571, 44, 171, 16, "NÚMERO DA AVERBAÇÃO", seg ? seg->nAver : "");
  const TValoresICMS v = ValoresICMS(c);
  CampoA5(b, 0, 60, 250, 16, "SITUAÇÃO TRIBUTÁRIA", dfe::ICMSCSTToDescricao(c.imp.ICMS.SituTrib), 6);
  CampoA5(b, 250, 60, 110, 16, "BASE DE CÁLCULO", v.base);
  CampoA5(b, 360, 60, 90, 16, "ALÍQ. ICMS", v.aliquota);
  CampoA5(b, 450, 60, 110, 16, "VALOR ICMS", v.valor);
  if (c.infCTe.versao < 3) {
    CampoA5(b, 560, 60, 90, 16, "% RED.BC.CALC.", v.reducao);
    CampoA5(b, 650, 60, 92, 16, "ICMS ST", v.st);
  } else {
    Caixa(b, 560, 60, 90, 16).StretchWithBand = false;
    CampoA5(b, 650, 60, 92, 16, "% RED.BC.CALC.", v.reducao);
  }
}

void ValoresA5(TBand& b, const TCTe& c) {
  Rotulo(b, 0, 0, kLargura, 8, "COMPONENTES DO VALOR DA PRESTAÇÃO DE SERVIÇO", 6, true, THAlign::Center);
  std::string nomes[3], valores[3];
  for (int k = 0; k < c.vPrest.Comp.Count() && k < 12; ++k) {
    nomes[k % 3] += c.vPrest.Comp.Items(k).xNome + "\n";
    valores[k % 3] += Moeda(c.vPrest.Comp.Items(k).vComp) + "\n";
  }
  const double h = b.Height - 8;
  for (int i = 0; i < 3; ++i) {
    Caixa(b, i * 185, 8, 185, h).StretchWithBand = false;
    Rotulo(b, i * 185 + 2, 8, 120, 7, "NOME", 5.5);
    Rotulo(b, i * 185 + 122, 8, 60, 7, "VALOR", 5.5, false, THAlign::Right);
    Memo(b, i * 185 + 2, 14, 120, h - 6, nomes[i], 6.5, false, false);
    Memo(b, i * 185 + 122, 14, 60, h - 6, valores[i], 6.5, false, false).Alignment = THAlign::Right;
  }
  CampoA5(b, 555, 8, 187, h / 2, "VALOR TOTAL DO SERVIÇO", Moeda(c.vPrest.vTPrest), 8, true);
  CampoA5(b, 555, 8 + h / 2, 187, h / 2, "VALOR A RECEBER", Moeda(c.vPrest.vRec), 8, true);
}

void ObservacoesA5(TBand& b, const TCTe& c, const TRUViCTeDACTeRL& d) {
  const TRodo& r = c.infCTeNorm.rodo;
  const rtl::TDateTime prevista = r.dPrev > 0 ? r.dPrev : c.Compl.Entrega.comData.dProg;
  CampoA5(b, 0, 0, 120, 18, "RNTRC DA EMPRESA", r.RNTRC);
  CampoA5(b, 120, 0, 120, 18, "CIOT", r.CIOT);
  CampoA5(b, 240, 0, 60, 18, "LOTAÇÃO", r.lota == ltSim ? "SIM" : "NÃO");
  CampoA5(b, 300, 0, 120, 18, "DATA PREVISTA DE ENTREGA", Data(prevista));
  CampoA5(b, 420, 0, 322, 18, "", "ESSE CT-e DE TRANSP. ATENDE LEGISLAÇÃO DE TRANSP. RODO.EM VIGOR", 6.5);

  const std::string quebra = d.CaractereQuebraDeLinha();
  auto limpar = [&](const std::string& t) {
    return rtl::StringReplace(t, "&lt;BR&gt;", "\n", rtl::rfReplaceAll | rtl::rfIgnoreCase);
  };
  std::string obs = limpar(c.Compl.xObs);
  for (int i = 0; i < c.Compl.ObsCont.Count(); ++i)
    obs += (obs.empty() ? "" : "\n") + limpar(c.Compl.ObsCont.Items(i).xCampo) + ": " +
           limpar(c.Compl.ObsCont.Items(i).xTexto);
  if ((c.ide.tpEmis == dfe::teContingencia || c.ide.tpEmis == dfe::teFSDA) && !ComProtocoloFinal(c.procCTe.cStat))
    obs += "\nDACTE em Contingência - Impresso em decorrência de problemas técnicos.";
  if (c.ide.tpEmis == dfe::teDPEC)
    obs += "\nDACTE em Contingência - DPEC regularmente recebida pela Receita Federal do Brasil";
  std::string fisco;
  for (int i = 0; i < c.Compl.ObsFisco.Count(); ++i)
    fisco += (fisco.empty() ? "" : "\n") + limpar(c.Compl.ObsFisco.Items(i).xCampo) + ": " +
             limpar(c.Compl.ObsFisco.Items(i).xTexto);
  if (!quebra.empty()) {
    obs = rtl::StringReplace(obs, quebra, "\n", rtl::rfReplaceAll);
    fisco = rtl::StringReplace(fisco, quebra, "\n", rtl::rfReplaceAll);
  }
  const double h = b.Height - 18;
  CampoA5(b, 0, 18, 500, h, "Observações - Informações Complementares", obs, 6.5);
  CampoA5(b, 500, 18, 242, h, "RESERVADO AO FISCO", fisco, 6.5);
  const std::string faixa = FaixaA5(c);
  if (!faixa.empty()) {
    report::TLabel& l = Rotulo(b, 0, 22, 500, 20, faixa, 15, true, THAlign::Center);
    l.Font.Color = kCinzaFaixa;
  }
}

// One half of a document row: type, CNPJ/CPF or key (wider when no document text follows),
// document.
struct TMeiaLinha {
  report::TLabel *tipo, *cnpjcpf, *documento;
  void Preencher(const TDocumento* d) const {
    tipo->Caption = d ? d->tipo : "";
    cnpjcpf->Caption = d ? d->cnpjcpf : "";
    documento->Caption = d ? d->documento : "";
    cnpjcpf->Width = d && rtl::Trim(d->documento).empty() ? 290 : 128;
  }
};

TMeiaLinha MeiaLinha(TBand& b, double l) {
  return {&Rotulo(b, l + 2, 1, 68, 9, "", 6.5), &Rotulo(b, l + 70, 1, 128, 9, "", 6.5),
          &Rotulo(b, l + 200, 1, 168, 9, "", 6.5)};
}

}  // namespace

void MontarDACTeA5(report::TReport& r, const TCTe& c, TRUViCTeDACTeRL& d, const std::string& protocolo) {
  r.Page = report::TPageSetup::A5Landscape();
  r.Page.MarginLeft = r.Page.MarginRight = r.Page.MarginTop = r.Page.MarginBottom = 7;
  r.ShowProgress = false;
  r.Title = "CT-e: " + NumeroCTe(c.ide.nCT);
  const bool normal = c.ide.tpCTe == tcNormal;
  const bool aereo = c.ide.modal == dfe::mdAereo;
  auto soNaPrimeira = [](TBand& b, bool& imprimir) { imprimir = PrimeiraPaginaA5(b); };

  // A stub of a CT-e that is not normal keeps its room and shows nothing.
  if (aereo) {
    TBand& stub = r.AddBand(report::TBandType::PageHeader, "rlb_01_Recibo_Aereo");
    stub.BeforePrint = soNaPrimeira;
    if (normal)
      ReciboAereo(stub, 100);
    else
      stub.Height = 100;
  } else if (d.PosCanhoto == TRUViCTeDACTEClass::prCabecalho) {
    TBand& stub = r.AddBand(report::TBandType::PageHeader, "rlb_01_Recibo");
    stub.Height = 42;
    stub.BeforePrint = soNaPrimeira;
    if (normal) Recibo(stub, c, d, true);
  }
  TBand& cab = r.AddBand(report::TBandType::PageHeader, "rlb_02_Cabecalho");
  cab.Height = 104;
  CabecalhoA5(cab, c, d, protocolo);

  TBand& partes = r.AddBand(report::TBandType::Title, "rlb_03_DadosDACTe");
  partes.Height = 60;
  Partes(partes, c);
  if (!d.MarcadAgua.empty() && rtl::FileExists(d.MarcadAgua)) {
    report::TImage& agua = partes.AddImage("imgMarcaDagua");
    agua.Width = kLargura;
    agua.Height = partes.Height;
    agua.Scaled = true;
    agua.Center = true;
    agua.Picture.LoadFromFile(d.MarcadAgua);
  }
  if (!c.exped.xNome.empty() || !c.receb.xNome.empty()) {
    TBand& redespacho = r.AddBand(report::TBandType::Title, "rlb_03_DadosRedespachoExpedidor");
    redespacho.Height = 46;
    BlocoA5(redespacho, 0, 0, kMeia, 46, "EXPEDIDOR", c.exped.xNome.empty() ? TParte{} : Expedidor(c));
    BlocoA5(redespacho, kMeia, 0, kMeia, 46, "RECEBEDOR", c.receb.xNome.empty() ? TParte{} : Recebedor(c));
  }
  TBand& carga = r.AddBand(report::TBandType::Title, "rlb_04_DadosNotaFiscal");
  carga.Height = 76;
  if (normal) CargaA5(carga, c);
  if (c.ide.tpCTe == tcComplemento) BandaComplemento(r.AddBand(report::TBandType::Title, "rlb_05_Complemento"), c);
  TBand& valores = r.AddBand(report::TBandType::Title, "rlb_06_ValorPrestacao");
  valores.Height = 40;
  ValoresA5(valores, c);
  TBand& obs = r.AddBand(report::TBandType::Title, "rlb_09_Obs");
  obs.Height = 54;
  ObservacoesA5(obs, c, d);

  // The documents, two a row, four rows a page; the pages after the first carry only the
  // header, the list's caption and the rows.
  auto documentos = std::make_shared<std::vector<TDocumento>>(DocumentosOriginarios(c, true));
  const int linhas = static_cast<int>((documentos->size() + 1) / 2);
  if (linhas > 0) {
    TBand& titulo = r.AddBand(report::TBandType::ColumnHeader, "rlb_07_HeaderItens");
    titulo.Height = 10;
    Caixa(titulo, 0, 0, kLargura, 10);
    for (double l : {0.0, kMeia}) {
      Rotulo(titulo, l + 2, 1, 68, 8, "TP DOC.", 6, true);
      Rotulo(titulo, l + 70, 1, 128, 8, "CNPJ/CPF EMITENTE", 6, true);
      Rotulo(titulo, l + 200, 1, 168, 8, "SÉRIE/NRO. DOCUMENTO", 6, true);
    }
    TBand& linha = r.AddBand(report::TBandType::Detail, "rlb_08_Itens");
    linha.Height = 11;
    LinhaV(linha, kMeia, 0, 11);
    const TMeiaLinha esquerda = MeiaLinha(linha, 0), direita = MeiaLinha(linha, kMeia);
    r.NeedData = [documentos, linhas, normal, &linha, esquerda, direita](int registro) {
      if (registro >= linhas) return false;
      linha.PageBreak = registro > 0 && registro % kLinhasPorFolha == 0;
      const size_t i = static_cast<size_t>(registro) * 2;
      esquerda.Preencher(normal ? &(*documentos)[i] : nullptr);
      direita.Preencher(normal && i + 1 < documentos->size() ? &(*documentos)[i + 1] : nullptr);
      return true;
    };
  } else {
    r.NeedData = [](int) { return false; };
  }

  // The modal data after the documents, where they find room: air and waterway for a normal
  // CT-e, the road full load of the older layouts.
  if (normal && aereo) BandaAereo(r.AddBand(report::TBandType::Summary, "rlb_12_ModAereo"), c);
  if (normal && c.ide.modal == dfe::mdAquaviario)
    BandaAquaviario(r.AddBand(report::TBandType::Summary, "rlb_13_ModAquaviario"), c);
  if (normal && c.ide.modal == dfe::mdRodoviario && c.infCTe.versao < 3 && c.infCTeNorm.rodo.lota == ltSim)
    BandaLotacao(r.AddBand(report::TBandType::Summary, "rlb_11_ModRodLot104"), c);
  if (normal && !aereo && d.PosCanhoto == TRUViCTeDACTEClass::prRodape) {
    TBand& stub = r.AddBand(report::TBandType::Summary, "rlb_18_Recibo");
    stub.Height = 56;
    Recibo(stub, c, d, true);
  }
  TBand& sistema = r.AddBand(report::TBandType::PageFooter, "rlb_17_Sistema");
  sistema.Height = 12;
  Rotulo(sistema, 0, 2, 400, 9, "DATA E HORA DA IMPRESSÃO: " + DataHora(rtl::Now()), 6);
  Rotulo(sistema, 400, 2, 342, 9, LinhaSistema(d), 6, false, THAlign::Right);
}

}  // namespace cte::impressao
