#include "printing/banded/danfe_rl_paisagem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/model/nfe.h"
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

enum : int {
  kTagOutrosRlPaisagem = 0,
  kTagReciboRlPaisagem = 1,
  kTagEndereco = 3,
  kTagRazaoRlPaisagem = 4,
  kTagCaptionRlPaisagem = 10,
  kTagComplementarRlPaisagem = 20,
  kTagTituloRlPaisagem = 30,
  kTagValorRlPaisagem = 70,
  kTagLocal = 703,
  kTagPortalRlPaisagem = 704,
};

constexpr double kLarguraRlPaisagem = 998;   // the bands
constexpr double kDireita = 997;   // the boxes' right edge
constexpr double kFaixa = 32;      // the rotated title strip of each box
constexpr double kCanhoto = 57;    // the stub panel
constexpr double kDivisao = 16;    // the cutting-line panel
constexpr double kPainelEsquerdo = 363;  // code, EAN and description of the product list
constexpr const char* kRecebemosDeRlPaisagem =
    "RECEBEMOS DE %s OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO";

const TEstiloLinha& Estilo() {
  static const TEstiloLinha e{7, 12, true, kTagCaptionRlPaisagem, kTagValorRlPaisagem, "Arial"};
  return e;
}

void LinhaRlPaisagem(TBand& b, double top, double h, std::initializer_list<TCol> cols, int tagValor = kTagValorRlPaisagem) {
  TEstiloLinha e = Estilo();
  e.tagValor = tagValor;
  LinhaCampos(b, top, h, cols, kDireita, e);
}

// A box's frame with its title strip: the rule closing the strip and the rotated titles.
void Quadro(TBand& b, const std::string& nome, double altura, const char* titulo1, const char* titulo2 = nullptr) {
  Caixa(b, nome, 0, 0, kDireita, altura);
  LinhaV(b, nome + "_f", kFaixa, 0, altura);
  const bool duas = titulo2 != nullptr;
  auto rotulo = [&](const std::string& n, double l, double w, const char* texto) {
    report::TLabel& t = Rotulo(b, n, l, 1, w, altura - 3, texto, 9, true, THAlign::Center, kTagTituloRlPaisagem);
    t.Angle = 90;
    t.Layout = TVAlign::Middle;
  };
  if (duas) {
    rotulo(nome + "_t1", 1, 15, titulo1);
    rotulo(nome + "_t2", 16, 15, titulo2);
  } else {
    rotulo(nome + "_t1", 1, 30, titulo1);
  }
}

// The rotated titles take the frame's height.
void AlturaQuadro(report::TReport& r, const std::string& nome, double altura) {
  S(r, nome).Height = altura;
  S(r, nome + "_f").Height = altura;
  for (const char* t : {"_t1", "_t2"})
    if (auto* l = dynamic_cast<report::TLabel*>(r.FindObject(nome + t))) {
      l->Height = altura - 3;
      l->AutoSize = false;
    }
}

}  // namespace

struct TfrlDANFeRLPaisagem::Impl {
  explicit Impl(TfrlDANFeRLPaisagem& form) : f(form), r(form.RLNFe()), d(*form.fpDANFe), n(*form.fpNFe) {}

  TfrlDANFeRLPaisagem& f;
  report::TReport& r;
  TRUViNFeDANFeRL& d;
  const nfe::TNFe& n;
  double h = 30;
  bool canhotoNaDireita = false;
  bool canhotoVisivel = true;
  bool issqnVisivel = false;
  double xCanhoto = 0;  // the stub panel's left edge, in the header band
  TBand* emitente = nullptr;
  TBand* cabecalhoItens = nullptr;
  TBand* itens = nullptr;
  TBand* infAd = nullptr;
  TBand* continuacao = nullptr;
  TBand* issqn = nullptr;
  TBand* dadosAdicionais = nullptr;
  // The controls of the stub and of the right panel of the product list.
  std::vector<report::TControl*> canhoto, painelDireito;

  // --- Design -----------------------------------------------------------------------------

  void Construir() {
    r.Page = report::TPageSetup::A4Landscape();
    r.Title = "Danfe Paisagem";
    h = std::max(1, d.AltLinhaComun);
    canhotoNaDireita = d.PosCanhoto == dfe::prRodape;
    ConstruirEmitente();
    ConstruirDestinatario();
    ConstruirLocal("rlbQuandoRetirada", "DE RETIRADA", "rllRet");
    ConstruirLocal("rlbQuandoEntrega", "DE ENTREGA", "rllEnt");
    ConstruirFatura();
    ConstruirGrade("rlbFatura", "DUPLICATA", true);
    ConstruirGrade("rlbPagamentoReal", "PAGAMENTO", false);
    ConstruirImposto();
    ConstruirTransportador();
    ConstruirAvisos();
    ConstruirItens();
    ConstruirContinuacao();
    ConstruirISSQN();
    ConstruirDadosAdicionais();
  }

  void ConstruirEmitente() {
    TBand& b = r.AddBand(TBandType::PageHeader, "rlbEmitente");
    emitente = &b;
    b.Height = 107 + 2 * h + 1 + 2;
    b.AutoExpand = false;
    ConstruirCanhoto(b);
    Caixa(b, "rlsEmitente", 0, 0, 465, 105);
    report::TImage& logo = Imagem(b, "rliLogo", 4, 12, 89, 81);
    logo.Center = logo.Scaled = true;
    Memo(b, "rlmEmitente", 100, 6, 342, 36, 13, true, THAlign::Center, kTagRazaoRlPaisagem);
    Memo(b, "rlmEndereco", 100, 44, 342, 58, 11, true, THAlign::Center, kTagEndereco);
    Caixa(b, "rlsDanfe", 465, 0, 145, 105);
    Rotulo(b, "rllDANFE", 465, 3, 145, 19, "DANFE", 16, true, THAlign::Center);
    Rotulo(b, "rllDocumento1", 465, 23, 145, 11, "DOCUMENTO AUXILIAR DA", 9, true, THAlign::Center);
    Rotulo(b, "rllDocumento2", 465, 34, 145, 11, "NOTA FISCAL ELETRÔNICA", 9, true, THAlign::Center);
    Rotulo(b, "rllEntrada", 475, 50, 80, 11, "0 - ENTRADA", 9);
    Rotulo(b, "rllSaida", 475, 62, 80, 11, "1 - SAÍDA", 9);
    Caixa(b, "rlsEntradaSaida", 570, 52, 18, 18);
    Rotulo(b, "rllEntradaSaida", 570, 53, 18, 16, "", 11, true, THAlign::Center);
    Rotulo(b, "rllNumNF1", 465, 76, 145, 14, "", 11, true, THAlign::Center);
    Rotulo(b, "rllSerie", 470, 90, 70, 14, "", 12);
    Folha(b, "rllPageNumber", 540, 90, 66, 14, 12, "FL. {page}/{pages}");
    Caixa(b, "rlsChave", 610, 0, 387, 105);
    report::TBarcode& bc = CodigoBarras(b, "rlbCodigoBarras", 676, 4, 254, 35);
    bc.Margin = 8;
    report::TLabel& x = Rotulo(b, "rllXmotivo", 610, 4, 387, 35, "", 19, true, THAlign::Center);
    x.Layout = TVAlign::Middle;
    x.Font.Color = kVermelho;
    LinhaH(b, "rlsLinhaChave1", 610, 42, 387);
    Rotulo(b, "rllChaveCaption", 613, 43, 200, 9, "CHAVE DE ACESSO", 7, false, THAlign::Left, kTagCaptionRlPaisagem);
    Rotulo(b, "rllChave", 610, 53, 387, 14, "", 11, true, THAlign::Center);
    LinhaH(b, "rlsLinhaChave2", 610, 69, 387);
    Rotulo(b, "rllConsulta1", 610, 72, 387, 12, "Consulta de autenticidade no portal nacional da NF-e", 8, false,
           THAlign::Center, kTagPortalRlPaisagem);
    Rotulo(b, "rllConsulta2", 610, 86, 387, 12, "", 8, false, THAlign::Center, kTagPortalRlPaisagem);
    report::TBarcode& fs = CodigoBarras(b, "rlbCodigoBarrasFS", 660, 71, 286, 33);
    fs.Margin = 8;
    const double t = 107;
    Caixa(b, "rlsQuadroEmitente", 0, t, kDireita, 2 * h + 1);
    LinhaH(b, "rlsLinhaEmitente", 0, t + h, kDireita);
    TEstiloLinha e = Estilo();
    LinhaCampos(b, t, h, {{0, "NATUREZA DE OPERAÇÃO", "rllNatOperacao"},
                          {636, "PROTOCOLO DE AUTORIZAÇÃO DE USO", "rllProtocolo", THAlign::Center}},
                kDireita, e);
    LinhaCampos(b, t + h, h, {{0, "INSCRIÇÃO ESTADUAL", "rllInscricaoEstadual"},
                              {332, "INSCRIÇÃO ESTADUAL DO SUBST. TRIB.", "rllInscEstSubst"},
                              {664, "CNPJ", "rllCNPJ", THAlign::Center}},
                kDireita, e);
    b.BeforePrint = [this](TBand&, bool&) { InicioPagina(); };
  }

  // The stub and the cutting line: panels beside the bands, the page's full height, drawn
  // by the page header of page 1 at the page's left (or right) edge.
  void ConstruirCanhoto(TBand& b) {
    const double xc = canhotoNaDireita ? kLarguraRlPaisagem + kDivisao : -(kCanhoto + kDivisao);
    xCanhoto = xc;
    const double xd = canhotoNaDireita ? kLarguraRlPaisagem : -kDivisao;
    const double H = 700;  // the page's height inside the margins, set at the preparation
    auto guardar = [&](report::TControl& c) {
      canhoto.push_back(&c);
      return &c;
    };
    guardar(Caixa(b, "pnlCanhoto", xc, 0, kCanhoto, H));
    auto rot = [&](const std::string& nome, double l, double t, double w, double alt, const std::string& texto,
                   double px, bool negrito, THAlign al, int tag) {
      report::TLabel& lb = Rotulo(b, nome, xc + l, t, w, alt, texto, px, negrito, al, tag);
      lb.Angle = 90;
      lb.Layout = TVAlign::Middle;
      guardar(lb);
      return &lb;
    };
    rot("rllNFe", 1, 2, 18, 96, "NF-e", 13, true, THAlign::Center, 0);
    rot("rllNumNF0", 19, 2, 18, 96, "", 9, true, THAlign::Center, 0);
    rot("rllSerie0", 37, 2, 18, 96, "", 9, false, THAlign::Center, 0);
    guardar(LinhaH(b, "rlsLinhaNFe", xc, 100, kCanhoto));
    rot("rllRecebemoDe", 2, 102, 11, H - 104, kRecebemosDeRlPaisagem, 7, false, THAlign::Left, kTagReciboRlPaisagem);
    rot("rllResumo", 13, 102, 11, H - 104, "", 7, false, THAlign::Left, 0);
    guardar(LinhaV(b, "rlsLinhaRecibo", xc + 25, 100, H - 100));
    guardar(LinhaH(b, "rlsLinhaData", xc + 25, H - 130, kCanhoto - 25));
    rot("rllIdentificacao", 28, 102, 11, H - 236, "IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR", 7, false,
        THAlign::Left, kTagCaptionRlPaisagem);
    rot("rllDataRecebimento", 28, H - 128, 11, 126, "DATA DE RECEBIMENTO", 7, false, THAlign::Left, kTagCaptionRlPaisagem);
    report::TShape& corte = LinhaV(b, "pnlDivisao", xd + kDivisao / 2, 0, H);
    corte.Dotted = true;
    guardar(corte);
  }

  void ConstruirDestinatario() {
    TBand& b = r.AddBand(TBandType::Title, "rlbDestinatario");
    Quadro(b, "rlsDestinatario", 3 * h + 1, "DESTINATÁRIO", "/ REMETENTE");
    LinhaH(b, "rlsDest1", kFaixa, h, kDireita - kFaixa);
    LinhaH(b, "rlsDest2", kFaixa, 2 * h, kDireita - kFaixa);
    LinhaRlPaisagem(b, 0, h, {{kFaixa, "NOME / RAZÃO SOCIAL", "rllDestNome"},
                    {620, "CNPJ / CPF", "rllDestCNPJ", THAlign::Center},
                    {810, "DATA DA EMISSÃO", "rllEmissao", THAlign::Center}});
    LinhaRlPaisagem(b, h, h, {{kFaixa, "ENDEREÇO", "rllDestEndereco"},
                    {520, "BAIRRO / DISTRITO", "rllDestBairro"},
                    {720, "CEP", "rllDestCEP", THAlign::Center},
                    {810, "DATA SAÍDA / ENTRADA", "rllSaida_", THAlign::Center}});
    LinhaRlPaisagem(b, 2 * h, h, {{kFaixa, "MUNICÍPIO", "rllDestCidade"},
                        {420, "FONE / FAX", "rllDestFone"},
                        {620, "UF", "rllDestUF", THAlign::Center},
                        {680, "INSCRIÇÃO ESTADUAL", "rllDestIE"},
                        {810, "HORA DA SAÍDA", "rllHoraSaida", THAlign::Center}});
    b.Height = 3 * h + 1 + 2;
  }

  void ConstruirLocal(const char* nomeBanda, const char* titulo, const std::string& p) {
    TBand& b = r.AddBand(TBandType::Title, nomeBanda);
    Quadro(b, p + "Quadro", 2 * h + 1, "INFORMAÇÕES", titulo);
    LinhaH(b, p + "Linha1", kFaixa, h, kDireita - kFaixa);
    const std::string nome = p + "Nome", doc = p + "CNPJ", ie = p + "IE", fone = p + "Fone", end = p + "Endereco",
                      bairro = p + "Bairro", cep = p + "CEP", mun = p + "Cidade", uf = p + "UF";
    LinhaRlPaisagem(b, 0, h,
          {{kFaixa, "NOME / RAZÃO SOCIAL", nome.c_str()},
           {540, "CNPJ / CPF", doc.c_str(), THAlign::Center},
           {700, "INSCRIÇÃO ESTADUAL", ie.c_str()},
           {840, "TELEFONE / FAX", fone.c_str()}},
          kTagLocal);
    LinhaRlPaisagem(b, h, h,
          {{kFaixa, "ENDEREÇO", end.c_str()},
           {480, "BAIRRO / DISTRITO", bairro.c_str()},
           {680, "CEP", cep.c_str(), THAlign::Center},
           {780, "MUNICÍPIO", mun.c_str()},
           {940, "UF", uf.c_str(), THAlign::Center}},
          kTagLocal);
    b.Height = 2 * h + 1 + 2;
  }

  void ConstruirFatura() {
    TBand& b = r.AddBand(TBandType::Title, "RLBFaturaReal");
    const double alt = h + 4;
    Quadro(b, "rlsFatura", alt, "FATURA");
    Faixa(b, "rlsFaturaFaixa", kFaixa + 1, 1, kDireita - kFaixa - 2, 10, kCinzaClaro);
    LinhaH(b, "rlsFaturaLinha", kFaixa, 11, kDireita - kFaixa);
    const double x[] = {35, 130, 280, 430, 580};
    const char* caps[] = {"PAGAMENTO", "NÚMERO", "VALOR ORIGINAL", "VALOR DESCONTO", "VALOR LÍQUIDO"};
    for (int i = 0; i < 5; ++i) {
      const double w = (i < 4 ? x[i + 1] : kDireita) - x[i] - 4;
      Rotulo(b, "rllFatura" + std::to_string(i + 1), x[i], 2, w, 9, caps[i], 7, false, THAlign::Left, kTagCaptionRlPaisagem);
      Rotulo(b, "rllFatura" + std::to_string(i + 6), x[i], std::max(12.0, alt - 13), w, 12, i == 0 ? "01" : "", 11,
             true, THAlign::Left, kTagValorRlPaisagem);
    }
    b.Height = alt + 2;
  }

  void ConstruirGrade(const char* nomeBanda, const char* titulo, bool duplicatas) {
    TBand& b = r.AddBand(TBandType::Title, nomeBanda);
    const std::string p = duplicatas ? "rlsDup" : "rlsPag";
    Quadro(b, p + "Quadro", 27, titulo);
    Faixa(b, p + "Faixa", kFaixa + 1, 1, kDireita - kFaixa - 2, 10, kCinzaClaro);
    const double g = (kDireita - kFaixa) / 5;
    for (int k = 0; k < 5; ++k) {
      const double x = kFaixa + k * g;
      const std::string s = std::to_string(k);
      if (k > 0) LinhaV(b, p + "Div" + s, x, 0, 27);
      if (duplicatas) {
        Rotulo(b, p + "CapNum" + s, x + 3, 2, 70, 9, "Nº DUPLICATA", 7, false, THAlign::Left, kTagCaptionRlPaisagem);
        Rotulo(b, p + "CapData" + s, x + 75, 2, 50, 9, "VENC.", 7, false, THAlign::Left, kTagCaptionRlPaisagem);
        Rotulo(b, p + "CapValor" + s, x + 127, 2, g - 130, 9, "VALOR", 7, false, THAlign::Right, kTagCaptionRlPaisagem);
      } else {
        Rotulo(b, p + "CapDesc" + s, x + 3, 2, 120, 9, "DESCRIÇÃO", 7, false, THAlign::Left, kTagCaptionRlPaisagem);
        Rotulo(b, p + "CapValor" + s, x + 125, 2, g - 128, 9, "VALOR", 7, false, THAlign::Right, kTagCaptionRlPaisagem);
      }
    }
    for (int i = 0; i < 15; ++i) {
      const double x = kFaixa + (i % 5) * g, y = 12 + 12 * (i / 5);
      if (duplicatas) {
        const std::string s = std::to_string(i + 1);
        Rotulo(b, "rllFatNum" + s, x + 3, y, 70, 12, "", 9, false, THAlign::Left, kTagOutrosRlPaisagem);
        Rotulo(b, "rllFatData" + s, x + 75, y, 52, 12, "", 9, false, THAlign::Left, kTagOutrosRlPaisagem);
        Rotulo(b, "rllFatValor" + s, x + 127, y, g - 130, 12, "", 9, false, THAlign::Right, kTagOutrosRlPaisagem);
      } else {
        const std::string s = std::to_string(i);
        Rotulo(b, "RLPagDescricao" + s, x + 3, y, 120, 12, "", 9, false, THAlign::Left, kTagOutrosRlPaisagem);
        Rotulo(b, "RLPagValor" + s, x + 125, y, g - 128, 12, "", 9, false, THAlign::Right, kTagOutrosRlPaisagem);
      }
    }
    b.Height = 28;
  }

  void ConstruirImposto() {
    TBand& b = r.AddBand(TBandType::Title, "rlbImposto");
    Quadro(b, "rlsImposto", 2 * h + 1, "CÁLCULO", "DO IMPOSTO");
    Faixa(b, "rlsTotalNota", 789, h, kDireita - 789, h, kCinzaClaro);
    LinhaH(b, "rlsImpostoLinha", kFaixa, h, kDireita - kFaixa);
    const char* caps1[] = {"BASE DE CÁLCULO DO ICMS", "VALOR DO ICMS", "BASE CÁLC. ICMS SUBSTITUIÇÃO",
                           "VALOR DO ICMS SUBSTITUIÇÃO", "VALOR APROXIMADO DOS TRIBUTOS", "VALOR TOTAL DOS PRODUTOS"};
    const char* caps2[] = {"VALOR DO FRETE", "VALOR DO SEGURO", "DESCONTO", "OUTRAS DESPESAS ACESSÓRIAS",
                           "VALOR DO IPI", "VALOR TOTAL DA NOTA"};
    for (int i = 0; i < 6; ++i) {
      Rotulo(b, std::string(Nome1(i)) + "_c", 0, 1, 0, 9, caps1[i], 7, false, THAlign::Left, kTagCaptionRlPaisagem);
      Rotulo(b, Nome1(i), 0, h - 14, 0, 14, "", 12, true, THAlign::Right, kTagValorRlPaisagem);
      Rotulo(b, std::string(Nome2(i)) + "_c", 0, h + 1, 0, 9, caps2[i], 7, false, THAlign::Left, kTagCaptionRlPaisagem);
      Rotulo(b, Nome2(i), 0, 2 * h - 14, 0, 14, "", 12, true, THAlign::Right, kTagValorRlPaisagem);
      if (i > 0) {
        LinhaV(b, "rlsDivImp" + std::to_string(i), 0, 0, h + 1);
        LinhaV(b, "rlsDivImp2_" + std::to_string(i), 0, h, h + 1);
      }
    }
    ColunasImposto(true);
    b.Height = 2 * h + 2;
  }

  static const char* Nome1(int i) {
    static const char* const n[] = {"rllBaseICMS", "rllValorICMS", "rllBaseICMSST", "rllValorICMSST",
                                    "rllTotalTributos", "rllValorTotal"};
    return n[i];
  }
  static const char* Nome2(int i) {
    static const char* const n[] = {"rllValorFrete", "rllValorSeguro", "rllDescontos", "rllAcessorias",
                                    "rllValorIPI", "rllValorNF"};
    return n[i];
  }

  void ColunasImposto(bool comTributos) {
    const double com[] = {kFaixa, 182, 334, 486, 638, 789, kDireita};
    const double sem[] = {kFaixa, 219, 409, 599, 789, kDireita};
    banded::ColunasImposto(r, comTributos, com, sem);
  }

  void ConstruirTransportador() {
    TBand& b = r.AddBand(TBandType::Title, "rlbTransp");
    Quadro(b, "rlsTransp", 3 * h + 2, "TRANSPORTADOR", "VOL. TRANSP.");
    LinhaH(b, "rlsTransp1", kFaixa, h, kDireita - kFaixa);
    LinhaH(b, "rlsTransp2", kFaixa, 2 * h, kDireita - kFaixa);
    LinhaRlPaisagem(b, 0, h, {{kFaixa, "RAZÃO SOCIAL", "rllTransNome"},
                    {380, "FRETE POR CONTA", "rllTransModFrete"},
                    {560, "CÓDIGO ANTT", "rllTransCodigoANTT"},
                    {660, "PLACA DO VEÍCULO", "rllTransPlaca"},
                    {760, "UF", "rllTransUFPlaca", THAlign::Center},
                    {810, "CNPJ / CPF", "rllTransCNPJ", THAlign::Center}});
    LinhaRlPaisagem(b, h, h, {{kFaixa, "ENDEREÇO", "rllTransEndereco"},
                    {480, "MUNICÍPIO", "rllTransCidade"},
                    {760, "UF", "rllTransUF", THAlign::Center},
                    {810, "INSCRIÇÃO ESTADUAL", "rllTransIE"}});
    LinhaRlPaisagem(b, 2 * h, h, {{kFaixa, "QUANTIDADE", "rllTransQuantidade", THAlign::Right},
                        {140, "ESPÉCIE", "rllTransEspecie"},
                        {320, "MARCA", "rllTransMarca"},
                        {500, "NUMERAÇÃO", "rllTransNumeracao"},
                        {680, "PESO BRUTO (Kg)", "rllTransPesoBruto", THAlign::Right},
                        {840, "PESO LÍQUIDO (Kg)", "rllTransPesoLiquido", THAlign::Right}});
    b.Height = 3 * h + 2 + 2;
  }

  void ConstruirAvisos() {
    TBand& c = r.AddBand(TBandType::ColumnHeader, "rlbCanceladaDenegada");
    c.Height = 26;
    report::TLabel& l = Rotulo(c, "rllCanceladaDenegada", 349, 3, 300, 19, "", 13, true, THAlign::Center);
    l.Color = kCinzaFaixa;
    l.Font.Color = kBranco;
    l.Layout = TVAlign::Middle;
    TBand& a = r.AddBand(TBandType::ColumnHeader, "rlbAvisoContingencia");
    a.Height = 36;
    report::TLabel& av = Rotulo(a, "rllAvisoContingencia", 174, 2, 650, 19, "", 13, true, THAlign::Center);
    av.Color = kCinzaFaixa;
    av.Font.Color = kBranco;
    av.Layout = TVAlign::Middle;
    Rotulo(a, "rllContingencia", 0, 23, kDireita, 12, "", 9, false, THAlign::Center);
  }

  // The right panel's columns: header names, cell names, left, width, the divider before.
  struct TColuna {
    const char* cab;
    const char* txt;
    double l, w, div;
    THAlign al;
  };
  static const std::vector<TColuna>& Colunas() {
    static const std::vector<TColuna> c = {
        {"NCM", "txtNCM", 2, 42, 0, THAlign::Center},          {"CST", "txtCST", 48, 24, 46, THAlign::Center},
        {"CFOP", "txtCFOP", 76, 24, 74, THAlign::Center},       {"UNID", "txtUnidade", 104, 23, 102, THAlign::Left},
        {"QUANT", "txtQuantidade", 129, 51, 128, THAlign::Right},
        {"VUNIT", "txtValorUnitario", 182, 62, 180, THAlign::Right},
        {"VTOTAL", "txtValorTotal", 247, 43, 244, THAlign::Right},
        {"DESC", "txtValorDesconto", 294, 46, 292, THAlign::Right},
        {"BC", "txtBaseICMS", 344, 52, 342, THAlign::Right},   {"VICMS", "txtValorICMS", 400, 46, 398, THAlign::Right},
        {"BCST", "txtBaseICMSST", 450, 50, 448, THAlign::Right},
        {"VST", "txtValorICMSST", 504, 46, 502, THAlign::Right},
        {"VIPI", "txtValorIPI", 554, 38, 552, THAlign::Right}, {"PICMS", "txtAliqICMS", 596, 17, 594, THAlign::Right},
        {"PIPI", "txtAliqIPI", 616, 17, 614, THAlign::Right}};
    return c;
  }
  static double Direito() { return kPainelEsquerdo + 1; }

  void ConstruirItens() {
    TBand& b = r.AddBand(TBandType::ColumnHeader, "rlbCabecalhoItens");
    cabecalhoItens = &b;
    b.Height = 35;
    b.AutoExpand = false;
    report::TImage& marca = b.AddImage("rliMarcaDagua");
    marca.Width = 327;
    marca.Height = 234;
    marca.Left = (kLarguraRlPaisagem - 327) / 2;
    marca.Top = 200;
    marca.Center = marca.Scaled = true;
    marca.Visible = false;
    Rotulo(b, "rlbCabecalhoItens_t", 0, 0, kDireita, 10, "DADOS DO PRODUTO / SERVIÇOS", 7, true, THAlign::Left,
           kTagTituloRlPaisagem);
    Caixa(b, "rlsCabecalhoItens", 0, 11, kDireita, 24);
    Faixa(b, "rlsCabecalhoFaixa", 1, 12, kDireita - 2, 22, kCinzaClaro);
    // Left panel: code, EAN, description.
    Memo(b, "rlcCodigo", 1, 14, 54, 14, 7, false, THAlign::Center, kTagCaptionRlPaisagem);
    LinhaV(b, "rlsDivCodigo", 56, 11, 24);
    Rotulo(b, "rlcEAN", 58, 19, 70, 9, "EAN", 7, false, THAlign::Center, kTagCaptionRlPaisagem);
    LinhaV(b, "rlsDivEAN", 130, 11, 24);
    Memo(b, "rlcDescricao", 132, 14, 228, 14, 7, false, THAlign::Center, kTagCaptionRlPaisagem);
    LinhaV(b, "rlsDivPainel", kPainelEsquerdo + 0.5, 11, 24);
    // Right panel.
    const double x0 = Direito();
    for (const TColuna& c : Colunas()) {
      const std::string s = c.cab;
      painelDireito.push_back(
          &Rotulo(b, "rlc" + s + "1", x0 + c.l - 1, 12, c.w + 2, 9, "", 7, false, THAlign::Center, kTagCaptionRlPaisagem));
      painelDireito.push_back(
          &Rotulo(b, "rlc" + s + "2", x0 + c.l - 1, 21, c.w + 2, 9, "", 7, false, THAlign::Center, kTagCaptionRlPaisagem));
      if (c.div > 0) painelDireito.push_back(&LinhaV(b, "rlsDiv" + s, x0 + c.div, s == "PIPI" ? 22 : 11, s == "PIPI" ? 13 : 24));
    }
    painelDireito.push_back(&LinhaH(b, "rlsAliquotas", x0 + 594, 22, kDireita - x0 - 594));
    const struct {
      const char* n;
      const char* t;
    } textos[] = {{"rlcNCM1", "NCM / SH"},    {"rlcCFOP1", "CFOP"},      {"rlcUNID1", "UNID."},
                  {"rlcBC1", "BASE"},         {"rlcBC2", "CÁLC. ICMS"}, {"rlcVICMS1", "VALOR"},
                  {"rlcVICMS2", "I.C.M.S."},  {"rlcBCST1", "BASE CALC"}, {"rlcBCST2", "ICMS S.T."},
                  {"rlcVST1", "VALOR"},       {"rlcVST2", "ICMS S.T."}, {"rlcVIPI1", "VALOR"},
                  {"rlcVIPI2", "I.P.I."},     {"rlcPICMS2", "ICMS"},     {"rlcPIPI2", "IPI"}};
    for (const auto& t : textos) L(r, t.n).Caption = t.t;
    for (const char* um : {"rlcNCM1", "rlcCFOP1", "rlcUNID1"}) L(r, um).Top = 19;
    report::TLabel& aliq = L(r, "rlcPICMS1");
    aliq.Caption = "ALÍQUOTAS";
    aliq.Left = x0 + 594;
    aliq.Width = kDireita - aliq.Left;
    L(r, "rlcPIPI1").Visible = false;

    TBand& mestre = r.AddBand(TBandType::Detail, "rlbDetalhe");
    mestre.Height = 0;
    report::TSubDetail& sub = r.AddSubDetail(mestre);
    sub.NeedData = [this](int rec) {
      if (rec >= n.Det.Count()) return false;
      f.FNumItem = rec;
      return true;
    };
    TBand& it = sub.AddDetail("rlbItens");
    itens = &it;
    it.Height = 11;
    report::TShape& fundo = Faixa(it, "rlsFundoItem", 0, 0, kDireita, 11, kCinzaDestaque);
    fundo.StretchWithBand = true;
    fundo.Visible = false;
    report::TShape& moldura = Caixa(it, "rlsItemMoldura", 0, 0, kDireita, 11);
    moldura.StretchWithBand = true;
    auto celula = [&](const std::string& nome, double l, double w, THAlign al, bool quebra) {
      report::TMemo& m = Memo(it, nome, l, 0, w, 10, 8, false, al, 0, true);
      m.WordWrap = quebra;
      return &m;
    };
    celula("txtCodigo", 1, 54, THAlign::Left, false);
    celula("txtEAN", 58, 70, THAlign::Left, false);
    celula("txtDescricao", 132, 207, THAlign::Left, true);
    LinhaV(it, "rlsItemDivCodigo", 56, 0, 11).StretchWithBand = true;
    LinhaV(it, "rlsItemDivEAN", 130, 0, 11).StretchWithBand = true;
    LinhaV(it, "rlsItemDivPainel", kPainelEsquerdo + 0.5, 0, 11).StretchWithBand = true;
    for (const TColuna& c : Colunas()) {
      painelDireito.push_back(celula(c.txt, x0 + c.l, c.w, c.al, std::string(c.cab) == "UNID" ||
                                                                     std::string(c.cab) == "QUANT" ||
                                                                     std::string(c.cab) == "VUNIT"));
      if (c.div > 0) {
        report::TShape& l = LinhaV(it, std::string("rlsItemDiv") + c.cab, x0 + c.div, 0, 11);
        l.StretchWithBand = true;
        painelDireito.push_back(&l);
      }
    }
    it.BeforePrint = [this](TBand&, bool&) { PreencherItem(); };
    it.AfterPrint = [this](TBand&) {
      // The next line takes the other background.
      report::TShape& fundo = S(r, "rlsFundoItem");
      fundo.Visible = d.AlternaCoresProdutos && !fundo.Visible;
    };
    TBand& ad = it.AddChild("RLBandInfAd");
    infAd = &ad;
    ad.Height = 14;
    report::TShape& m2 = Caixa(ad, "rlsInfAdMoldura", 0, 0, kDireita, 14);
    m2.StretchWithBand = true;
    Memo(ad, "RLMemoInfAd", 3, 1, kDireita - 6, 12, 8, false, THAlign::Left, 0, true);
    ad.BeforePrint = [this](TBand&, bool& print) {
      print = d.ExibeInforAdicProduto == infSeparadamente && !M(r, "RLMemoInfAd").Caption.empty();
    };
    TBand& fim = r.AddBand(TBandType::Detail, "rlbFimItens");
    fim.Height = 0;
    fim.BeforePrint = [this](TBand&, bool&) {
      continuacao->PageBreak = !d.ImprimeContinuacaoDadosAdicionaisPrimeiraPagina && r.PageNumber() == 1;
    };
  }

  void ConstruirContinuacao() {
    TBand& b = r.AddBand(TBandType::Summary, "rlbContinuacaoInformacoesComplementares");
    continuacao = &b;
    b.Height = 31;
    Rotulo(b, "rlbContinuacao_t", 0, 0, kDireita, 12, "CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES", 8, true,
           THAlign::Left, kTagTituloRlPaisagem);
    LinhaH(b, "rlsContinuacaoTopo", 0, 13, kDireita);
    report::TShape& e = LinhaV(b, "rlsContinuacaoEsquerda", 0, 13, 16);
    e.StretchWithBand = true;
    report::TShape& dr = LinhaV(b, "rlsContinuacaoDireita", kDireita, 13, 16);
    dr.StretchWithBand = true;
    report::TMemo& memo =
        Memo(b, "rlmContinuacao", 3, 15, 673, 12, 12, false, THAlign::Left, 0, true, "Times New Roman");
    memo.Font.Size = 9;
    report::TShape& baixo = LinhaH(b, "rlsContinuacaoBase", 0, 29, kDireita);
    baixo.StretchWithBand = true;
    b.Visible = false;
  }

  void ConstruirISSQN() {
    TBand& b = r.AddBand(TBandType::PageFooter, "rlbISSQN");
    issqn = &b;
    Quadro(b, "rlsISSQN", h + 1, "ISSQN");
    LinhaRlPaisagem(b, 0, h, {{kFaixa, "INSCRIÇÃO MUNICIPAL", "rllISSQNInscricao"},
                    {274, "VALOR TOTAL DOS SERVIÇOS", "rllISSQNValorServicos", THAlign::Right},
                    {515, "BASE DE CÁLCULO DO ISSQN", "rllISSQNBaseCalculo", THAlign::Right},
                    {756, "VALOR DO ISSQN", "rllISSQNValor", THAlign::Right}});
    b.Height = h + 1 + 2;
  }

  void ConstruirDadosAdicionais() {
    TBand& b = r.AddBand(TBandType::PageFooter, "rlbDadosAdicionais");
    dadosAdicionais = &b;
    b.Height = 120;
    b.AutoExpand = false;
    Quadro(b, "rlsDadosAdicionais", 106, "DADOS", "ADICIONAIS");
    Rotulo(b, "rllInfComplementares", 35, 2, 300, 9, "INFORMAÇÕES COMPLEMENTARES", 7, false, THAlign::Left,
           kTagCaptionRlPaisagem);
    report::TMemo& da = Memo(b, "rlmDadosAdicionais", 35, 12, 683, 92, 12, false, THAlign::Left, kTagComplementarRlPaisagem,
                             false, "Times New Roman");
    da.Font.Size = 9;
    LinhaV(b, "rlsDivDadosAdicionais", 722, 0, 106);
    Rotulo(b, "rllReservadoFisco", 725, 2, 200, 9, "RESERVADO AO FISCO", 7, false, THAlign::Left, kTagCaptionRlPaisagem);
    report::TMemo& fi = Memo(b, "rlmDadosFisco", 725, 12, 268, 92, 12, false, THAlign::Left, kTagComplementarRlPaisagem,
                             false, "Times New Roman");
    fi.Font.Size = 9;
    report::TLabel& ho = Rotulo(b, "rllHomologacao", 40, 30, 676, 40, "", 19, true, THAlign::Center);
    ho.WordWrap = true;
    ho.Layout = TVAlign::Middle;
    ho.Font.Color = kCinzaFaixa;
    ho.Visible = false;
    Rotulo(b, "rllUsuario", 0, 108, 500, 10, "", 7);
    Rotulo(b, "rllSistema", 500, 108, kDireita - 500, 10, "", 7, false, THAlign::Right);
    b.BeforePrint = [this](TBand&, bool&) {
      if (r.PageNumber() == 1) EsconderCanhoto();
    };
  }

  // --- Preparation ------------------------------------------------------------------------

  void Preparar() {
    dfe::TDFeReportFortes::AjustarMargem(r, d);
    Banda(r, "rlbCanceladaDenegada").Visible = false;
    const double base = d.Fonte().Nome == nfCourierNew ? 10 : 11;
    itens->Height = d.EspacoEntreProdutos > base + 2 ? d.EspacoEntreProdutos : base;
    S(r, "rlsFundoItem").Visible = false;
    // The stub beside the bands of page 1.
    const double H = (210 - d.MargemSuperior - d.MargemInferior) * report::kPixelsPerMm;
    AlturaCanhoto(H);
    canhotoVisivel = true;
    for (report::TControl* c : canhoto) c->Visible = true;
    const double w = kCanhoto + kDivisao;
    ParaCadaBanda(r, [&](TBand& b) { b.Left = canhotoNaDireita ? 0 : w; });
    for (report::TSubDetail* s : r.SubDetails())
      for (const auto& b : s->Details())
        for (TBand* c = b.get(); c != nullptr; c = c->Child()) c->Left = canhotoNaDireita ? 0 : w;
    // Logo, watermark, stub, footer texts, marks.
    report::TImage& logo = I(r, "rliLogo");
    if (!dfe::TDFeReportFortes::CarregarLogo(logo, d.Logo)) {
      M(r, "rlmEndereco").Left = M(r, "rlmEmitente").Left;
      M(r, "rlmEndereco").Width = M(r, "rlmEmitente").Width;
    }
    CarregarMarcaDagua(r, d);
    const bool resumo = ResumoVisivel(d);
    L(r, "rllResumo").Caption = ResumoCanhoto(d, n);
    L(r, "rllResumo").Visible = resumo;
    const double regra = resumo ? 25 : 15;
    report::TShape& longa = S(r, "rlsLinhaRecibo");
    const double xc = xCanhoto;
    longa.Left = xc + regra - 0.5;
    report::TShape& curta = S(r, "rlsLinhaData");
    curta.Left = xc + regra;
    curta.Width = kCanhoto - regra;
    L(r, "rllIdentificacao").Left = L(r, "rllDataRecebimento").Left = xc + regra + 3;
    PreencherRodape(r, d);
    AplicarMarcas(r, d, n);
    ColunasCodigoDescricao();
    AjustarColunasValores();
    if (d.ExpandeLogoMarca) {
      M(r, "rlmEmitente").Visible = M(r, "rlmEndereco").Visible = false;
      logo.Width = 450;
      dfe::TDFeReportFortes::AjustarLogo(logo, d.ExpandeLogoMarcaConfig());
    }
    AplicarFonte();
    // The pickup and delivery values take the recipient name's font.
    for (const char* p : {"rllRet", "rllEnt"})
      for (const char* c : {"Nome", "CNPJ", "IE", "Fone", "Endereco", "Bairro", "CEP", "Cidade", "UF"})
        L(r, std::string(p) + c).Font = L(r, "rllDestNome").Font;
    const std::string infCompl = d.ManterInformacoesDadosAdicionais(n);
    PreencherIdentificacao();
    PreencherEmitente();
    PreencherDestinatario(r, n);
    const nfe::TICMSTot& t = n.Total.ICMSTot;
    ColunasImposto(t.vTotTrib > 0 && d.ImprimeTributos == trbNormal);
    PreencherValoresImposto(r, n);
    issqnVisivel = PreencherISSQN(r, d, n);
    issqn->Visible = issqnVisivel;
    const double extra = PreencherTransportador(r, Banda(r, "rlbTransp"), n, 12);
    AlturaQuadro(r, "rlsTransp", 3 * h + 2 + extra);
    for (const char* dv : {"rllTransEspecie_d", "rllTransMarca_d", "rllTransNumeracao_d", "rllTransPesoBruto_d",
                           "rllTransPesoLiquido_d"})
      S(r, dv).Height = h + 1 + extra;
    Banda(r, "rlbTransp").Height = 3 * h + 2 + extra + 2;
    PreencherLocal(r, "rllEnt", n.Entrega, "rlbQuandoEntrega");
    PreencherLocal(r, "rllRet", n.Retirada, "rlbQuandoRetirada");
    const double x[] = {264, 439, 541, 652, kDireita};
    PreencherFatura(r, Banda(r, "RLBFaturaReal"), d, n, "PAGAMENTO À VISTA", x);
    TBand& dup = Banda(r, "rlbFatura");
    dup.Visible = n.Cobr.Dup.Count() > 0 && d.ExibeCampoDuplicata;
    AlturaGrade("rlsDup", dup, PreencherDuplicatas(r, n, 15), "DUPLICATA", "DUPL");
    TBand& pag = Banda(r, "rlbPagamentoReal");
    pag.Visible = d.ExibeCampoDePagamento == nfe::eipQuadro && n.pag.Count() > 0;
    AlturaGrade("rlsPag", pag, PreencherPagamentos(r, n, 15), "PAGAMENTO", "PAGT");
    CabecalhoRegime();
    DividirDadosAdicionais(infCompl);
    f.fpQuantItens = n.Det.Count();
    if (d.ExpandirDadosAdicionaisAuto) ExpandirDadosAdicionais(infCompl);
    r.Title = Chave(n);
    f.fTamanhoBandInf = static_cast<int>(S(r, "rlsInfAdMoldura").Width);
  }

  void AlturaCanhoto(double H) {
    S(r, "pnlCanhoto").Height = H;
    S(r, "pnlDivisao").Height = H;
    S(r, "rlsLinhaRecibo").Height = H - 100;
    for (const char* l : {"rllRecebemoDe", "rllResumo"}) L(r, l).Height = H - 104;
    S(r, "rlsLinhaData").Top = H - 130 - 0.5;
    L(r, "rllIdentificacao").Height = H - 236;
    L(r, "rllDataRecebimento").Top = H - 128;
  }

  void ColunasCodigoDescricao() {
    const double larg = d.LarguraCodProd;
    const bool ean = d.ExibeEAN();
    report::TMemo& cod = M(r, "rlcCodigo");
    cod.Width = larg;
    cod.Top = 14;
    cod.Height = larg < 91 ? 14 : 7;
    cod.Caption = larg < 114 ? "CÓDIGO DO PROD. / SERV." : "CÓDIGO DO PRODUTO / SERVIÇO";
    M(r, "txtCodigo").Width = larg;
    const double div = larg + 2;
    S(r, "rlsDivCodigo").Left = S(r, "rlsItemDivCodigo").Left = div - 0.5;
    for (const char* c : {"rlcEAN", "txtEAN", "rlsDivEAN", "rlsItemDivEAN"}) C(r, c).Visible = ean;
    double regra = div;
    if (ean) {
      L(r, "rlcEAN").Left = M(r, "txtEAN").Left = div + 2;
      regra = div + 2 + 70 + 2;
      S(r, "rlsDivEAN").Left = S(r, "rlsItemDivEAN").Left = regra - 0.5;
    }
    report::TMemo& desc = M(r, "rlcDescricao");
    desc.Left = regra + 2;
    desc.Width = kPainelEsquerdo - regra - 3;
    if (desc.Width < 129) desc.Top = 14, desc.Height = 14;
    else desc.Top = 19, desc.Height = 7;
    desc.Caption = desc.Width < 73 ? "DESCR. PROD. / SERV." : "DESCRIÇÃO DO PRODUTO / SERVIÇO";
    report::TMemo& txt = M(r, "txtDescricao");
    txt.Left = regra + 2;
    txt.Width = kPainelEsquerdo - regra - 24;
  }

  void AjustarColunasValores() {
    const TColunasValores c{Direito(), 129, 51, 180, 182, 62, 244, 247, 43, 294 + 46, 12, 19, 21};
    banded::AjustarColunasValores(r, d, n, c);
    // Discount header; a percentage switches the net total off for good.
    L(r, "rlcDESC1").Caption = d.ImprimeDescPorPercentual ? "PERC.(%)" : "VALOR";
    L(r, "rlcDESC2").Caption = "DESCONTO";
    if (d.ImprimeDescPorPercentual) d.ImprimeTotalLiquido = false;
    if (d.ImprimeTotalLiquido) {
      L(r, "rlcVTOTAL1").Caption = "VALOR";
      L(r, "rlcVTOTAL2").Caption = "DESCONTO";
      L(r, "rlcVTOTAL2").Visible = true;
      L(r, "rlcVTOTAL1").Top = 12;
      L(r, "rlcDESC2").Caption = "LÍQUIDO";
    }
  }

  void CabecalhoRegime() {
    const bool simples = n.Emit.CRT == nfe::crtSimplesNacional || n.Emit.CRT == nfe::crtMEI;
    report::TLabel& c1 = L(r, "rlcCST1");
    report::TLabel& c2 = L(r, "rlcCST2");
    c1.Caption = simples ? "CSOSN" : "CST";
    c2.Caption = simples ? "/ CST" : "";
    c1.Font.Size = c2.Font.Size = simples ? 4 : 5;
  }

  void AplicarFonte() {
    const TFonte& fo = d.Fonte();
    const std::string nome = NomeFonte(d);
    M(r, "rlmEmitente").Font.Size = fo.TamanhoFonteRazaoSocial;
    const double campos = fo.TamanhoFonteDemaisCampos;
    auto aplicar = [&](report::TLabel& l, bool duplicatas) {
      if (l.Tag == kTagEndereco || l.Tag == kTagValorRlPaisagem || (duplicatas && l.Font.Size > campos + 1)) {
        l.Font.Bold = fo.Negrito;
        l.Font.Size = campos + 1;
      }
      if (l.Tag == kTagComplementarRlPaisagem) l.Font.Size = fo.TamanhoFonteInformacoesComplementares;
      switch (fo.Nome) {
        case nfCourierNew:
          l.Font.Name = nome;
          if (l.Tag == kTagOutrosRlPaisagem || l.Tag == kTagEndereco) l.Font.Size -= 1;
          break;
        case nfTimesNewRoman:
        case nfArial:
          if (l.Tag != kTagComplementarRlPaisagem) l.Font.Name = nome;
          if (l.Tag == kTagEndereco) l.Font.Size -= 1;
          break;
      }
      if ((l.Tag == kTagEndereco || l.Tag == kTagValorRlPaisagem) && l.Alignment == THAlign::Left)
        l.Width -= f.fpAuxDiferencaPDF;
    };
    ParaCadaBanda(r, [&](TBand& b) {
      for (const auto& c : b.Controls())
        if (auto* l = dynamic_cast<report::TLabel*>(c.get())) aplicar(*l, b.Name() == "rlbFatura");
    });
    M(r, "RLMemoInfAd").Font.Name = nome;
    if (fo.Nome == nfCourierNew) {
      report::TLabel& num = L(r, "rllNumNF1");
      num.Font.Size -= 2;
      num.Top += 1;
    }
    M(r, "rlmEndereco").Font.Size = fo.TamanhoFonteEndereco < 1 ? 7 : fo.TamanhoFonteEndereco;
  }

  void PreencherIdentificacao() {
    banded::PreencherIdentificacao(r, d, n, "SÉRIE " + std::to_string(n.Ide.serie));
    const TProtocolo p = PreencherProtocolo(r, d, n);
    L(r, "rllConsulta2").Caption = d.PortalNacional + " ou no site da Sefaz autorizadora";
    L(r, "rllConsulta1").Visible = L(r, "rllConsulta2").Visible = p.linhasPortal >= 2;
  }

  void PreencherEmitente() {
    const nfe::TEmit& e = n.Emit;
    const nfe::TenderEmit& end = e.EnderEmit;
    if (f.FRecebemoDe.empty()) f.FRecebemoDe = kRecebemosDeRlPaisagem;
    L(r, "rllRecebemoDe").Caption = RecebemosDe(f.FRecebemoDe, n);
    L(r, "rllInscricaoEstadual").Caption = e.IE;
    L(r, "rllInscEstSubst").Caption = e.IEST;
    L(r, "rllCNPJ").Caption = dfe::FormatarCNPJouCPF(e.CNPJCPF);
    M(r, "rlmEmitente").Caption = d.ManterNomeImpresso(e.xNome, e.xFant);
    const std::string fone = dfe::FormatarFone(end.fone);
    std::string t = rtl::Trim(end.xLgr) + (end.nro != "0" ? ", " + end.nro : "") + " " + rtl::Trim(end.xCpl) +
                    " - " + rtl::Trim(end.xBairro) + " CEP:" + CEPDanfe(end.CEP) + " - " + end.xMun + " - " + end.UF;
    if (!rtl::Trim(fone).empty()) t += "\nTEL: " + fone;
    if (!d.Site.empty()) t += "\n" + d.Site;
    if (!d.Email.empty()) t += "\n" + d.Email;
    M(r, "rlmEndereco").Caption = t;
  }

  void AlturaGrade(const std::string& p, TBand& b, int escritos, const char* titulo, const char* curto) {
    const int linhas = std::max(1, (escritos + 4) / 5);
    const double quadro = linhas == 1 ? 27 : 27 + 12 * (linhas - 1);
    AlturaQuadro(r, p + "Quadro", quadro);
    L(r, p + "Quadro_t1").Caption = escritos < 6 ? curto : titulo;
    for (int k = 1; k < 5; ++k) S(r, p + "Div" + std::to_string(k)).Height = quadro;
    b.Height = quadro + 1;
  }

  void DividirDadosAdicionais(const std::string& texto) {
    banded::DividirDadosAdicionais(r, d, n, *continuacao, texto);
  }

  void ExpandirDadosAdicionais(const std::string& texto) {
    report::TMemo& caixa = M(r, "rlmDadosAdicionais");
    caixa.AutoStretch = true;
    const double alt = std::max(caixa.Height, report::TextHeight(texto, caixa.Font, caixa.ClientWidth()));
    caixa.Height = alt;
    M(r, "rlmDadosFisco").Height = alt;
    const double quadro = caixa.Top + alt - 2 + 2;
    AlturaQuadro(r, "rlsDadosAdicionais", quadro);
    S(r, "rlsDivDadosAdicionais").Height = quadro;
    L(r, "rlsDadosAdicionais_t2").Caption = "ADIC.";
    L(r, "rllUsuario").Top = L(r, "rllSistema").Top = quadro + 2;
    dadosAdicionais->Height = quadro + 14;
  }

  // --- Events while pages are made --------------------------------------------------------

  void InicioPagina() {
    const bool primeira = r.PageNumber() == 1;
    issqn->Visible = primeira && issqnVisivel;
    dadosAdicionais->Visible = primeira;
    if (primeira) {
      L(r, "rlbCabecalhoItens_t").Caption = "DADOS DO PRODUTO / SERVIÇOS";
      cabecalhoItens->Visible = true;
      return;
    }
    cabecalhoItens->Visible = n.Det.Count() > 0;
    L(r, "rlbCabecalhoItens_t").Caption = "CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS";
  }

  // The footer of page 1 is about to print: the stub goes, and the boxes of the pages after
  // it take its room.
  void EsconderCanhoto() {
    if (!canhotoVisivel) return;
    canhotoVisivel = false;
    for (report::TControl* c : canhoto) c->Visible = false;
    const double w = kCanhoto + kDivisao;
    ParaCadaBanda(r, [&](TBand& b) {
      if (&b != dadosAdicionais) b.Left = 0;
    });
    for (report::TSubDetail* s : r.SubDetails())
      for (const auto& b : s->Details())
        for (TBand* c = b.get(); c != nullptr; c = c->Child()) c->Left = 0;
    for (const char* c : {"rlsChave", "rlsLinhaChave1", "rlsLinhaChave2", "rlsQuadroEmitente", "rlsLinhaEmitente"})
      C(r, c).Width += w;
    for (const char* c : {"rlbCodigoBarras", "rllXmotivo", "rllConsulta1", "rllConsulta2", "rllChave"})
      C(r, c).Left += std::floor(w / 2);
    C(r, "rlsContinuacaoTopo").Width += w;
    C(r, "rlsContinuacaoBase").Width += w;
    C(r, "rlsContinuacaoDireita").Left += w;
    for (const char* c : {"rlsCabecalhoItens", "rlsCabecalhoFaixa", "rlcDescricao", "rlsItemMoldura", "rlsFundoItem"})
      C(r, c).Width += w;
    C(r, "rlsDivPainel").Left += w;
    C(r, "rlsItemDivPainel").Left += w;
    for (report::TControl* c : painelDireito) c->Left += w;
    report::TShape& inf = S(r, "rlsInfAdMoldura");
    inf.Width = w + f.fTamanhoBandInf;
    M(r, "RLMemoInfAd").Width = inf.Width - 6;
  }

  void PosicionarMarcaDagua() {
    report::TImage& marca = I(r, "rliMarcaDagua");
    marca.Top = (r.PageNumber() == 1 ? 427 : 300) - r.FlowTop();
  }

  void PreencherItem() {
    const int i = f.FNumItem;
    const nfe::TDetCollectionItem& det = n.Det.Items(i);
    const nfe::TProd& p = det.Prod;
    const nfe::TICMS& icms = det.Imposto.ICMS;
    M(r, "txtCodigo").Caption = p.cProd;
    M(r, "txtEAN").Caption = p.cEAN;
    M(r, "txtDescricao").Caption = d.ManterXProd(n, i);
    M(r, "RLMemoInfAd").Caption = TrocarQuebra(rtl::Trim(det.infAdProd), d.CaractereQuebraDeLinha(), "\r\n");
    M(r, "txtNCM").Caption = p.NCM;
    M(r, "txtCST").Caption = dfe::OrigemMercadoriaToStr(icms.orig) + d.ManterCst(n.Emit.CRT, icms.CSOSN, icms.CST);
    M(r, "txtCFOP").Caption = p.CFOP;
    std::string un, qt, vu;
    UnidadeQuantidadeValor(d, det, un, qt, vu);
    M(r, "txtUnidade").Caption = un;
    M(r, "txtQuantidade").Caption = qt;
    M(r, "txtValorUnitario").Caption = vu;
    const double desconto = d.ManterVDesc(p.vDesc.ToDouble(), p.vUnCom, p.qCom.ToDouble());
    if (d.ImprimeTotalLiquido) {
      M(r, "txtValorTotal").Caption = Moeda(desconto);
      M(r, "txtValorDesconto").Caption = Moeda(p.vProd.ToDouble() - desconto);
    } else {
      M(r, "txtValorTotal").Caption = Moeda(p.vProd);
      M(r, "txtValorDesconto").Caption = Moeda(desconto);
    }
    M(r, "txtBaseICMS").Caption = Moeda(icms.vBC);
    M(r, "txtValorICMS").Caption = Moeda(icms.vICMS);
    M(r, "txtBaseICMSST").Caption = Moeda(icms.vBCST);
    M(r, "txtValorICMSST").Caption = Moeda(icms.vICMSST);
    M(r, "txtValorIPI").Caption = Moeda(det.Imposto.IPI->vIPI);
    M(r, "txtAliqICMS").Caption = Moeda(icms.pICMS);
    M(r, "txtAliqIPI").Caption = Moeda(det.Imposto.IPI->pIPI);
    S(r, "rlsFundoItem").BrushColor = f.fpCorDestaqueProdutos;
  }
};

TfrlDANFeRLPaisagem::TfrlDANFeRLPaisagem(TRUViNFeDANFeRL& ADANFe, const nfe::TNFe& ANFe)
    : TfrlDANFeRL(ADANFe, ANFe), impl_(std::make_unique<Impl>(*this)) {
  impl_->Construir();
  RLNFe().BeforePrint = [this](report::TReport&) { PrepararFormulario(); };
  impl_->cabecalhoItens->BeforePrint = [this](report::TBand&, bool&) { impl_->PosicionarMarcaDagua(); };
}

TfrlDANFeRLPaisagem::~TfrlDANFeRLPaisagem() = default;

void TfrlDANFeRLPaisagem::PrepararFormulario() { impl_->Preparar(); }

}  // namespace printing
