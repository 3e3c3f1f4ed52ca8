#include "fiscal/gnre/print/gnre_guia_rl.h"

#include "fiscal/core/dfe_report.h"
#include "fiscal/gnre/gnre_exception.h"
#include "fiscal/gnre/guias_retorno.h"
#include "fiscal/gnre/model/gnre.h"
#include "platform/report/print.h"
#include "platform/report/report.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace gnre {

namespace {

constexpr double kLargura = 752;     // the page's width between the default margins
constexpr double kAlturaVia = 350;   // one copy
constexpr double kColuna = 520;      // the boxes column
constexpr double kCaixa = 26;        // one box of that column
constexpr uint32_t kCinza = 0xDDDDDD;
constexpr uint32_t kMarcaDagua = 0xC8C8C8;

report::TFont Fonte(double pt, bool negrito = false) {
  report::TFont f;
  f.Name = "Arial";
  f.Size = pt;
  f.Bold = negrito;
  return f;
}

report::TLabel& Rotulo(report::TBand& b, const std::string& nome, double l, double t, double w,
                       double h, const std::string& texto, double pt, bool negrito = false,
                       report::THAlign al = report::THAlign::Left) {
  report::TLabel& r = b.AddLabel(nome);
  r.Left = l;
  r.Top = t;
  r.Width = w;
  r.Height = h;
  r.Caption = texto;
  r.Font = Fonte(pt, negrito);
  r.Alignment = al;
  return r;
}

report::TShape& Moldura(report::TBand& b, const std::string& nome, double l, double t, double w,
                        double h, uint32_t fundo = report::kTransparent) {
  report::TShape& s = b.AddShape(nome);
  s.Left = l;
  s.Top = t;
  s.Width = w;
  s.Height = h;
  s.BrushColor = fundo;
  return s;
}

std::string Moeda(rtl::Currency v) { return "R$ " + dfe::FormatarNumero(",0.00", v.ToDouble()); }

}  // namespace

// --- Texts ---------------------------------------------------------------------------------

std::string TfrlGuiaRLRetrato::Data(const std::string& texto) {
  if (texto.find('/') != std::string::npos) return texto;
  if (texto.size() < 8) return texto;
  return texto.substr(0, 2) + "/" + texto.substr(2, 2) + "/" + texto.substr(4, 4);
}

std::string TfrlGuiaRLRetrato::Periodo(const std::string& periodoReferencia,
                                       const std::string& mesAno) {
  int codigo = 0;
  if (!rtl::TryStrToInt(rtl::Trim(periodoReferencia), codigo)) codigo = 0;
  static const char* const kPeriodos[] = {"Mensal",      "1a Quinzena", "2a Quinzena",
                                          "1o Decêndio", "2o Decêndio", "3o Decêndio"};
  std::string texto = codigo >= 0 && codigo <= 5 ? kPeriodos[codigo] : "";
  if (mesAno.size() >= 4)
    texto += "-" + mesAno.substr(0, mesAno.size() - 4) + "/" + mesAno.substr(mesAno.size() - 4);
  else if (!mesAno.empty())
    texto += "-/" + mesAno;
  return texto;
}

std::string TfrlGuiaRLRetrato::Documento(int tipo, const std::string& documento) {
  if (tipo == 0) tipo = documento.size() == 11 ? 1 : documento.size() == 14 ? 2 : 3;
  switch (tipo) {
    case 1: return dfe::FormatarCPF(documento);
    case 2: return dfe::FormatarCNPJ(documento);
    case 3: {
      std::string s = rtl::Trim(documento);
      while (!s.empty() && s[0] == '0') s.erase(0, 1);
      return rtl::Trim(s);
    }
    default: return "";
  }
}

std::string TfrlGuiaRLRetrato::Parcela(int parcela) {
  return rtl::LeftStr(rtl::PadLeft(rtl::IntToStr(parcela), 3, '0'), 3);
}

std::string TfrlGuiaRLRetrato::LinhaDigitavel(const std::string& representacao) {
  if (rtl::Trim(representacao).empty()) return "";
  const std::string digitos = rtl::OnlyNumber(representacao);
  const std::string mascara = "00000000000 0 00000000000 0 00000000000 0 00000000000 0";
  std::string r;
  std::size_t i = 0;
  for (char c : mascara) r += c == '0' ? (i < digitos.size() ? digitos[i++] : ' ') : c;
  return rtl::TrimRight(r);
}

// --- Form -----------------------------------------------------------------------------------

TfrlGuiaRLRetrato::TfrlGuiaRLRetrato(const TGNRERetorno& guia, const TRUViGNREGuiaClass& config)
    : guia_(guia), report_(std::make_unique<report::TReport>()) {
  report::TReport& r = *report_;
  r.Title = "GNRE";
  r.Page = report::TPageSetup::A4();
  r.Page.MarginTop = config.MargemSuperior;
  r.Page.MarginBottom = config.MargemInferior;
  r.Page.MarginLeft = config.MargemEsquerda;
  r.Page.MarginRight = config.MargemDireita;
  report::TBand& b = r.AddBand(report::TBandType::Detail, "RLBand1");
  b.Height = 3 * kAlturaVia + 12;
  b.AutoExpand = false;
  static const char* const kVias[] = {"1ª via - Banco", "2ª via - Contribuinte",
                                      "3ª via - Contribuinte/Fisco"};
  for (int v = 0; v < 3; ++v) MontarVia(v * (kAlturaVia + 6), kVias[v], v + 1);
}

TfrlGuiaRLRetrato::~TfrlGuiaRLRetrato() = default;

void TfrlGuiaRLRetrato::MontarVia(double y, const std::string& rotulo, int via) {
  report::TBand& b = *report_->Bands().front();
  const TGNRERetorno& g = guia_;
  const std::string n = "v" + std::to_string(via) + "_";
  using report::THAlign;

  if (via > 1) {
    report::TShape& corte = b.AddShape(n + "corte");
    corte.Kind = report::TShape::TKind::HorizontalLine;
    corte.Dotted = true;
    corte.Left = 0;
    corte.Top = y - 5;
    corte.Width = kLargura;
    corte.Height = 4;
  }
  Rotulo(b, n + "titulo", 0, y, kColuna - 4, 18,
         "Guia Nacional de Recolhimento de Tributos Estaduais - GNRE ", 10, true);
  Rotulo(b, n + "via", kColuna, y, kLargura - kColuna, 18, rotulo, 8, true, THAlign::Right);

  // Issuer.
  const double esq = kColuna - 4;
  Moldura(b, n + "emit", 0, y + 22, esq, 96);
  Moldura(b, n + "emit_c", 0, y + 22, esq, 14, kCinza);
  Rotulo(b, n + "emit_t", 2, y + 23, esq - 4, 12, "Dados do Contribuinte Emitente", 7, true);
  const auto par = [&](const std::string& id, double l, double t, double wr, double wv,
                       const std::string& caption, const std::string& valor) {
    Rotulo(b, n + id + "_c", l, t, wr, 14, caption, 7, true);
    Rotulo(b, n + id, l + wr, t, wv, 14, valor, 8);
  };
  par("razao", 2, y + 38, 70, esq - 76, "Razão Social", g.RazaoSocialEmitente);
  par("docemit", 2, y + 54, 100, esq - 106, "CNPJ/CPF/Insc. Est.:",
      Documento(g.TipoDocEmitente, g.DocEmitente));
  par("endereco", 2, y + 70, 50, esq - 56, "Endereço:", g.EnderecoEmitente);
  par("munemit", 2, y + 86, 52, 290, "Município:", g.MunicipioEmitenteNome);
  par("ufemit", 350, y + 86, 22, 60, "UF:", g.UFEmitente);
  par("cep", 2, y + 102, 30, 120, "CEP:", g.CEPEmitente);
  par("fone", 200, y + 102, 50, 150, "Telefone:", g.TelefoneEmitente);

  // Recipient and the authority's reserved part.
  Moldura(b, n + "dest", 0, y + 120, esq, 40);
  Moldura(b, n + "dest_c", 0, y + 120, esq, 14, kCinza);
  Rotulo(b, n + "dest_t", 2, y + 121, esq - 4, 12, "Dados do Destinatário", 7, true);
  par("docdest", 2, y + 136, 98, 150, "CNPJ/CPF/Insc. Est:", g.DocDestinatario);
  par("mundest", 256, y + 136, 52, esq - 312, "Município:", g.MunicipioDestinatarioNome);
  Moldura(b, n + "fisco", 0, y + 162, esq, 40);
  Moldura(b, n + "fisco_c", 0, y + 162, esq, 14, kCinza);
  Rotulo(b, n + "fisco_t", 2, y + 163, esq - 4, 12, "Reservado à Fiscalização", 7, true);
  par("convenio", 2, y + 178, 92, 150, "Convênio/Protocolo:", g.Convenio);
  par("produto", 250, y + 178, 44, esq - 298, "Produto:", g.Produto);

  Moldura(b, n + "info", 0, y + 204, esq, 54);
  Rotulo(b, n + "info_c", 2, y + 205, esq - 4, 12, "Informações Complementares:", 7, true);
  report::TMemo& info = b.AddMemo(n + "info_m");
  info.Left = 2;
  info.Top = y + 218;
  info.Width = esq - 4;
  info.Height = 38;
  info.Font = Fonte(7);
  info.Caption = rtl::ChangeLineBreak(rtl::Trim(g.InfoComplementares), "\n");
  // No deadline of its own: the guide is valid until its due date.
  const std::string limite = g.DataLimitePagamento == "00000000" || g.DataLimitePagamento.empty()
                                 ? g.DataVencimento
                                 : g.DataLimitePagamento;
  par("validade", 2, y + 260, 170, 120, "Documento Válido para pagamento até:", Data(limite));

  // The boxes column.
  const double w = kLargura - kColuna;
  const auto caixa = [&](const std::string& id, double l, double t, double largura,
                         const std::string& caption, const std::string& valor) {
    Moldura(b, n + id + "_f", l, t, largura, kCaixa);
    Rotulo(b, n + id + "_c", l + 2, t + 1, largura - 4, 10, caption, 6, true);
    Rotulo(b, n + id, l + 2, t + 11, largura - 4, 14, valor, 8, false, THAlign::Right);
  };
  const double yc = y + 22;
  caixa("uf", kColuna, yc, w / 2, "UF Favorecida", g.UFFavorecida);
  caixa("receita", kColuna + w / 2, yc, w / 2, "Código da Receita", rtl::IntToStr(g.CodReceita));
  caixa("controle", kColuna, yc + kCaixa, w, "N° de Controle", g.NumeroControle);
  caixa("vencimento", kColuna, yc + 2 * kCaixa, w, "Data de Vencimento", Data(g.DataVencimento));
  caixa("origem", kColuna, yc + 3 * kCaixa, w, "N° Documento de Origem", g.NumDocOrigem);
  caixa("periodo", kColuna, yc + 4 * kCaixa, w * 0.65, "Período de Referência",
        Periodo(g.PeriodoReferencia, g.MesAnoReferencia));
  caixa("parcela", kColuna + w * 0.65, yc + 4 * kCaixa, w * 0.35, "Parcela", Parcela(g.Parcela));
  const double ya = yc + 5 * kCaixa;
  caixa("principal", kColuna + 14, ya, w - 14, "Valor Principal", Moeda(g.ValorPrincipal));
  caixa("atualizacao", kColuna + 14, ya + kCaixa, w - 14, "Atualização Monetária",
        g.AtualizacaoMonetaria == rtl::Currency() ? "" : Moeda(g.AtualizacaoMonetaria));
  // Interest and fines of the tax and of the poverty fund are paid together: the sum shows
  // whenever it is not zero, even with nothing due on the tax itself.
  const auto soma = [](rtl::Currency icms, rtl::Currency fcp) {
    const rtl::Currency total = icms + fcp;
    return total == rtl::Currency() ? std::string() : Moeda(total);
  };
  caixa("juros", kColuna + 14, ya + 2 * kCaixa, w - 14, "Juros", soma(g.Juros, g.JurosFCP));
  caixa("multa", kColuna + 14, ya + 3 * kCaixa, w - 14, "Multa", soma(g.Multa, g.MultaFCP));
  caixa("total", kColuna + 14, ya + 4 * kCaixa, w - 14, "Total a Recolher", Moeda(g.valorGNRE));
  report::TLabel& aut = Rotulo(b, n + "autenticacao", kColuna, ya, 14, 5 * kCaixa, "Autenticação", 7,
                               true, THAlign::Center);
  aut.Angle = 90;

  // Digitable line, bar code, PIX.
  Rotulo(b, n + "linha", 0, y + 280, 430, 16, LinhaDigitavel(g.RepresentacaoNumerica), 10, true);
  report::TBarcode& barras = b.AddBarcode(n + "barras");
  barras.Kind = report::TBarcode::TKind::Interleaved2of5;
  barras.Left = 10;
  barras.Top = y + 298;
  barras.Width = 400;
  barras.Height = 48;
  barras.Caption = rtl::OnlyNumber(g.CodigoBarras);
  if (g.qrcodePayload.empty()) {
    Moldura(b, n + "pix_f", 430, y + 262, 86, 84);
    report::TLabel& sem = Rotulo(b, n + "pix_msg", 432, y + 290, 82, 30, "UF não emite QR Code PIX",
                                 7, true, THAlign::Center);
    sem.WordWrap = true;
  } else {
    report::TQRCode& qr = b.AddQRCode(n + "pix");
    qr.Left = 430;
    qr.Top = y + 262;
    qr.Width = 86;
    qr.Height = 86;
    qr.Data = g.qrcodePayload;
    qr.QuietZone = 1;
  }

  // A guide of the test environment cannot be paid.
  if (g.InfoCabec.Ambiente == 9) {
    report::TLabel& marca = Rotulo(b, n + "invalida", 20, y + 40, esq - 40, 60,
                                   "Guia Inválida para Pagamento", 26, true, THAlign::Center);
    marca.Font.Color = kMarcaDagua;
  }
}

// --- Printer component ----------------------------------------------------------------------

namespace {

// The guide given, else every returned guide of the component; a refused guide is not
// handed to `f`, and the refusals are raised after the others went through.
template <class F>
void CadaGuiaAutorizada(const TRUViGNREGuiaClass& c, const TGNRERetorno* guia, F f) {
  if (guia != nullptr) {
    const std::string motivo = MotivoGuiaNaoAutorizada(*guia);
    if (!motivo.empty()) throw ERUViGNREException(motivo);
    f(*guia);
    return;
  }
  if (c.RUViGNRE() == nullptr) return;
  const TGuiasRetorno& lista = c.RUViGNRE()->GuiasRetorno();
  std::string recusas;
  for (int i = 0; i < lista.Count(); ++i) {
    const TGNRERetorno& g = lista.Items(i).GNRE;
    const std::string motivo = MotivoGuiaNaoAutorizada(g);
    if (motivo.empty())
      f(g);
    else
      recusas += (recusas.empty() ? "" : "\n") + motivo;
  }
  if (!recusas.empty()) throw ERUViGNREException(recusas);
}

}  // namespace

std::string TRUViGNREGuiaRL::NomeArquivoPDF(const TGNRERetorno& guia) const {
  std::string nome = rtl::Trim(ArquivoPDF);
  if (nome.empty()) nome = rtl::OnlyNumber(guia.IdentificadorGuia) + "-guia.pdf";
  if (rtl::ExtractFilePath(nome).empty()) nome = PathPDF() + nome;
  if (rtl::ExtractFileExt(nome).empty()) nome += ".pdf";
  return nome;
}

void TRUViGNREGuiaRL::ImprimirGuia(const TGNRERetorno* guia) {
  CadaGuiaAutorizada(*this, guia, [&](const TGNRERetorno& g) {
    TfrlGuiaRLRetrato form(g, *this);
    report::TPreparedPages& paginas = form.Report().Prepare();
    if (MostrarPreview) {
      report::Preview(paginas, "GNRE");
      return;
    }
    report::TPrintOptions opcoes;
    opcoes.Printer = Impressora;
    opcoes.Copies = NumCopias > 0 ? NumCopias : 1;
    opcoes.Duplex = false;
    opcoes.JobTitle = "GNRE " + g.NumeroControle;
    report::Print(paginas, opcoes);
  });
}

void TRUViGNREGuiaRL::ImprimirGuiaPDF(const TGNRERetorno* guia) {
  CadaGuiaAutorizada(*this, guia, [&](const TGNRERetorno& g) {
    TfrlGuiaRLRetrato form(g, *this);
    const std::string nome = NomeArquivoPDF(g);
    const std::string pasta = rtl::ExtractFilePath(nome);
    if (!pasta.empty() && !rtl::ForceDirectories(pasta))
      throw rtl::EFCreateError("Cannot create folder \"" + pasta + "\"");
    report::TPdfFilter filtro;
    filtro.FileName = nome;
    filtro.Options.Title = "GNRE";
    filtro.Export(form.Report().Prepare());
  });
}

}  // namespace gnre
