#include "fiscal/sat/print/sat_extrato_escpos.h"

#include <algorithm>
#include <cmath>

#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/sat/cfe.h"
#include "fiscal/sat/cfe_canc.h"
#include "fiscal/sat/sat_class.h"
#include "platform/posprinter/pos_printer.h"
#include "platform/rtl/strings.h"

namespace sat {

namespace {

std::string Nt(const std::string& s) { return NeutralizarTags(s); }
std::string T(const std::string& s) { return Nt(rtl::Trim(s)); }
double Dbl(const rtl::Currency& c) { return c.ToDouble(); }

int Linhas(const std::string& texto) {
  return static_cast<int>(std::count(texto.begin(), texto.end(), '\n')) + 1;
}

// The receipt's blocks over one printer, one layout and the documents chosen.
class TMontador {
public:
  TMontador(TRUViSATExtratoESCPOS& e, posprinter::TRUViPosPrinter& p, TCFe& cfe, TCFeCanc* canc,
            TRUViSATExtratoLayOut layout)
      : e_(e), p_(p), cfe_(cfe), canc_(canc), layout_(layout) {
    WN = p.ColunasFonteNormal();
    WC = p.ColunasFonteCondensada();
    WE = p.ColunasFonteExpandida();
    WL = WC / 2 - 2;
    const std::vector<std::string> nao = p.TagsNaoSuportadas();
    auto suporta = [&](const char* tag) { return std::find(nao.begin(), nao.end(), tag) == nao.end(); };
    const bool mp = suporta("<mp>");
    code128c_ = suporta("<code128c>");
    qrLateral_ = e.ImprimeQRCode && e.ImprimeQRCodeLateral && mp;
    logoLateral_ = !p.ConfigLogo.IgnorarLogo && e.ImprimeLogoLateral && mp;
  }

  void Montar() {
    const bool canc = layout_ == lCancelamento;
    Bloco1(canc);
    if (!canc) {
      if (layout_ == lCompleto) Bloco2();
      Bloco3(false);
      Bloco4();
      Bloco5();
      Bloco6();
      Bloco7(layout_ == lResumido);
      Bloco8(false);
    } else {
      Bloco3(true);
      Bloco8(true);
      Bloco9();
    }
    Bloco10();
  }

private:
  void Add(const std::string& s) { p_.Buffer.Add(s); }

  std::string Endereco() const {
    const TenderEmit& a = cfe_.Emit.EnderEmit;
    std::string s = T(a.xLgr);
    if (!rtl::Trim(a.nro).empty()) s += ", " + T(a.nro);
    s += " ";
    if (!rtl::Trim(a.xCpl).empty()) s += T(a.xCpl) + " ";
    if (!rtl::Trim(a.xBairro).empty()) s += T(a.xBairro) + " ";
    s += T(a.xMun) + "-" + dfe::CodigoUFToUF(cfe_.ide.cUF) + " " + FormatarCEPCFe(a.CEP);
    return s;
  }

  std::string Documento(const std::string& doc) const {
    return rtl::Trim(doc).empty() ? "CONSUMIDOR NÃO IDENTIFICADO" : FormatarCPFCNPJCFe(doc);
  }

  void Bloco1(bool canc) {
    const TEmit& em = cfe_.Emit;
    const std::string endereco = Endereco();
    if (logoLateral_) {
      std::string texto;
      if (!rtl::Trim(em.xFant).empty()) texto += Nt(em.xFant) + "\n";
      texto += Nt(em.xNome) + "\n" + endereco;
      texto = QuebrarLinhas(texto, WL);
      const std::string negrito = rtl::Trim(em.xFant).empty() ? Nt(em.xNome) : Nt(em.xFant);
      if (!negrito.empty()) texto = e_.EnvolverPalavraComTag(texto, negrito, "<n>");
      const int linhas = Linhas(texto);
      const int h = std::max(230, p_.CalcularAlturaTexto(linhas));
      std::string logo = "</zera><mp>" + p_.ConfigurarRegiaoModoPagina(0, 0, h, 290);
      if (e_.AjusteDeAlturaLogoLateral) logo += std::string(static_cast<std::size_t>(linhas - 1), '\n');
      Add(logo + "</logo>");
      Add(p_.ConfigurarRegiaoModoPagina(290, 0, h, 325) + "</ae><c>" + texto + "</mp>");
    } else {
      Add("</zera></ce></logo>");
      Add("<n>" + Nt(em.xFant) + "</n>");
      Add("<c>" + Nt(em.xNome));
      Add(QuebrarLinhas(endereco, WC));
    }
    std::string docs = "</ce><c>CNPJ:" + FormatarCNPJCFe(em.CNPJ) + " IE:" + T(em.IE);
    const std::string im = rtl::Trim(em.IM);
    if (!im.empty() && im != "0") docs += " IM:" + Nt(im);
    Add(docs);
    const bool homologacao = cfe_.ide.tpAmb == dfe::taHomologacao;
    const int nCFe = canc && canc_ ? canc_->ide.nCFe : cfe_.ide.nCFe;
    const std::string numero = homologacao ? "000000" : rtl::PadLeft(std::to_string(nCFe), 6, '0');
    Add("</ce><c><n>EXTRATO No. <e>" + numero + "</e> do CUPOM FISCAL ELETRÔNICO - SAT</n>");
    if (canc) {
      Add("</ce></fn><n>CANCELAMENTO</n>");
      Add("<c><n>DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO</n>");
    }
    if (homologacao) {
      Add("</ce></fn>");
      Add(" = T E S T E =");
      Add(" ");
      for (int i = 0; i < 3; ++i) Add(std::string(static_cast<std::size_t>(WN), '>'));
      Add(" ");
    }
    if (qrLateral_) return;
    bool algum = false;
    if (e_.ImprimeCPFNaoInformado || !rtl::Trim(cfe_.Dest.CNPJCPF).empty()) {
      Add("</ae><c></linha_simples>");
      Add("CPF/CNPJ do Consumidor: " + Documento(cfe_.Dest.CNPJCPF));
      algum = true;
    }
    if (!rtl::Trim(cfe_.Dest.xNome).empty()) {
      Add("Razão Social/Nome: " + Nt(cfe_.Dest.xNome));
      algum = true;
    }
    if (algum && !canc) Add("</linha_simples>");
  }

  void Bloco2() {
    Add("</ae><c>" + EspacarColunas("#|COD|DESC|QTD|UN|VL UN R$|(VL TR R$)*|VL ITEM R$", WC));
    Add("</linha_simples>");
    const auto& casas = e_.CasasDecimais();
    for (int i = 0; i < cfe_.Det.Count(); ++i) {
      const TDetCollectionItem& d = cfe_.Det.Items(i);
      const TProd& pr = d.Prod;
      const std::string numero = rtl::PadLeft(std::to_string(d.nItem), 3, '0');
      const std::string codigo =
          e_.ImprimeCodigoEan && !rtl::Trim(pr.cEAN).empty() ? T(pr.cEAN) : T(pr.cProd);
      const std::string descricao = T(pr.xProd);
      const std::string qtd = pr.qCom == std::floor(pr.qCom)
                                  ? std::to_string(static_cast<long long>(pr.qCom))
                                  : FormatarMascara(pr.qCom, casas.MaskqCom);
      const std::string un = T(pr.uCom);
      const std::string vun = FormatarMascara(pr.vUnCom, pr.EhCombustivel ? ",0.000" : casas.MaskvUnCom);
      const double trib = Dbl(d.Imposto.vItem12741);
      const std::string imp = trib > 0 ? " (" + FormatarMascara(trib) + ") " : " ";
      const std::string total = FormatarMascara(Dbl(pr.vProd));
      if (e_.ImprimeEmUmaLinha) {
        std::string linha = numero + " " + codigo + " " + "[DesProd] " + qtd + " " + un + " X " + vun + imp + total;
        const int room = WC - Caracteres(linha) + 9;
        const std::size_t p = linha.find("[DesProd]");
        linha.replace(p, 9, room > 0 ? PreencherDireita(descricao, room) : std::string());
        Add("</ae><c>" + linha);
      } else {
        Add("</ae><c>" + numero + " " + codigo + " " + descricao);
        const std::string segunda =
            WC < 48 ? qtd + "|" + un + " X " + vun + "|" + imp + total
                    : PreencherDireita(qtd, 15) + " " + PreencherDireita(un, 6) + " X " +
                          PreencherDireita(vun, 13) + "|" + imp + total;
        Add("</ae><c>" + EspacarColunas(segunda, WC));
      }
      bool ajustes = false;
      auto linha = [&](const char* rotulo, double v, const char* sinal) {
        Add("</ae><c>" + EspacarColunas(std::string(rotulo) + "|" + sinal + FormatarMascara(v), WC));
        ajustes = true;
      };
      if (e_.ImprimeDescAcrescItem) {
        if (Dbl(pr.vDesc) > 0) linha("desconto sobre item", Dbl(pr.vDesc), "-");
        if (Dbl(pr.vOutro) > 0) linha("acréscimo sobre item", Dbl(pr.vOutro), "+");
        if (Dbl(pr.vRatDesc) > 0) linha("rateio de desconto sobre subtotal", Dbl(pr.vRatDesc), "-");
        if (Dbl(pr.vRatAcr) > 0) linha("rateio de acréscimo sobre subtotal", Dbl(pr.vRatAcr), "+");
      }
      if (Dbl(d.Imposto.ISSQN.vDeducISSQN) > 0) {
        linha("dedução para ISSQN", Dbl(d.Imposto.ISSQN.vDeducISSQN), "-");
        linha("base de cálculo ISSQN", Dbl(d.Imposto.ISSQN.vBC), "");
      }
      if (ajustes && i < cfe_.Det.Count() - 1) Add(" ");
    }
  }

  void Bloco3(bool canc) {
    if (canc) {
      Add("</ae></fn><n>TOTAL R$</n> " + FormatarMascara(Dbl(cfe_.Total.vCFe)));
      return;
    }
    Add("</ae><c> ");
    const double dif = Dbl(cfe_.Total.ICMSTot.vOutro) - Dbl(cfe_.Total.ICMSTot.vDesc);
    const double descSub = Dbl(cfe_.Total.DescAcrEntr.vDescSubtot);
    const double acresSub = Dbl(cfe_.Total.DescAcrEntr.vAcresSubtot);
    if (dif != 0 || descSub != 0 || acresSub != 0)
      Add(EspacarColunas("Total Bruto de Itens|" + FormatarMascara(Dbl(cfe_.Total.ICMSTot.vProd)), WC));
    if (dif != 0)
      Add(EspacarColunas("Total de descontos/acréscimos sobre item|" + std::string(dif >= 0 ? "+" : "-") +
                             FormatarMascara(std::fabs(dif)),
                         WC));
    if (descSub > 0) Add(EspacarColunas("Desconto sobre subtotal|-" + FormatarMascara(descSub), WC));
    if (acresSub > 0) Add(EspacarColunas("Acréscimo sobre subtotal|+" + FormatarMascara(acresSub), WC));
    Add("</ae></fn><e>" + EspacarColunas("TOTAL R$|" + FormatarMascara(Dbl(cfe_.Total.vCFe)), WE) + "</e>");
  }

  void Bloco4() {
    Add("</ae></fn> ");
    for (int i = 0; i < cfe_.Pagto.Count(); ++i) {
      const TMPCollectionItem& m = cfe_.Pagto.Items(i);
      Add(EspacarColunas(dfe::CMPToDescricao(m.cMP) + "|" + FormatarMascara(Dbl(m.vMP)), WN));
    }
    if (Dbl(cfe_.Pagto.vTroco) > 0)
      Add(EspacarColunas("Troco R$|" + FormatarMascara(Dbl(cfe_.Pagto.vTroco)), WN));
  }

  void Bloco5() {
    const bool simples = cfe_.Emit.cRegTrib == dfe::RTSimplesNacional;
    if (cfe_.InfAdic.obsFisco.Count() == 0 && !simples) return;
    Add("</ae><c> ");
    if (simples) Add("ICMS a ser recolhido conforme LC 123/2006 - Simples Nacional");
    for (int i = 0; i < cfe_.obsFisco.Count(); ++i)
      Add(Nt(cfe_.obsFisco.Items(i).xCampo) + "-" + Nt(cfe_.obsFisco.Items(i).xTexto));
  }

  void Bloco6() {
    const TEntrega& en = cfe_.Entrega;
    if (rtl::Trim(en.xLgr + en.nro + en.xCpl + en.xBairro + en.xMun).empty()) return;
    std::string t = "ENDEREÇO DE ENTREGA: " + T(en.xLgr) + " ";
    if (!rtl::Trim(en.nro).empty()) t += ", " + T(en.nro);
    t += " ";
    if (!rtl::Trim(en.xCpl).empty()) t += T(en.xCpl) + " ";
    if (!rtl::Trim(en.xBairro).empty()) t += T(en.xBairro) + " ";
    t += T(en.xMun) + "-" + Nt(en.UF);
    t = e_.EnvolverPalavraComTag(QuebrarLinhas(t, WC), "ENDEREÇO DE ENTREGA:", "<n>");
    Add("</ae><c> ");
    Add(t);
  }

  void Bloco7(bool resumido) {
    const std::string infCpl = rtl::Trim(cfe_.InfAdic.infCpl);
    const double lei = Dbl(cfe_.Total.vCFeLei12741);
    const bool olho = e_.ImprimeMsgOlhoNoImposto && lei > 0;
    if (infCpl.empty() && !olho) return;
    Add("</ae></fn> ");
    Add("OBSERVAÇÕES DO CONTRIBUINTE");
    if (!infCpl.empty()) Add("<c>" + QuebrarLinhas(rtl::StringReplace(Nt(infCpl), ";", "\n", rtl::rfReplaceAll), WC));
    if (!resumido && !qrLateral_) Add("<c>*Valor aproximado dos tributos do item");
    if (olho) {
      Add("<c>" + EspacarColunas("Valor aproximado dos tributos deste cupom R$|<n>" + FormatarMascara(lei) + "</n>", WC));
      Add("(conforme Lei Fed. 12.741/2012)");
    }
  }

  std::string TagBarras() const { return code128c_ ? "code128c" : "code128"; }

  void Barras(const std::string& id, bool uma) {
    const std::string tag = TagBarras();
    if (uma) {
      Add("<" + tag + ">" + id + "</" + tag + ">");
    } else {
      Add("<" + tag + ">" + id.substr(0, 22) + "</" + tag + ">");
      Add("<" + tag + ">" + (id.size() > 22 ? id.substr(22, 22) : std::string()) + "</" + tag + ">");
    }
  }

  std::string QREntrada(const std::string& conteudo) const {
    return "<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode>" + conteudo + "</qrcode>";
  }

  void QRLateral(const std::string& conteudo, std::string texto, std::initializer_list<const char*> negritos) {
    texto = QuebrarLinhas(texto, WL);
    for (const char* n : negritos) texto = e_.EnvolverPalavraComTag(texto, n, "<n>");
    const int qh = p_.CalcularAlturaQRCodeAlfaNumM(conteudo);
    const int th = p_.CalcularAlturaTexto(Linhas(texto));
    const int h = std::max(qh, th);
    const int esquerda = std::max(0, 290 - qh / 2) / 2;
    Add("<mp>" + p_.ConfigurarRegiaoModoPagina(esquerda, 0, h, 290 - esquerda) + QREntrada(conteudo));
    Add(p_.ConfigurarRegiaoModoPagina(290, 0, h, 325) + "</ce><c>" + texto + "</mp>");
  }

  void Bloco8(bool canc) {
    const std::string id = cfe_.infCFe.ID;
    if (qrLateral_) {
      Add(" ");
    } else {
      if (!canc) Add("</fn></linha_simples>");
      Add("</ce></fn>SAT No. <n>" + FormatarSerieSAT(cfe_.ide.nserieSAT) + "</n>");
      Add(FormatarDataHoraCFe(cfe_.ide.dEmi() + cfe_.ide.hEmi()));
    }
    std::string k = dfe::SepararChaveEmBlocos(id);
    if (WC < Caracteres(k)) k = rtl::OnlyNumber(k);
    if (WC < Caracteres(k)) {
      Add(id.substr(0, 22));
      Add(id.size() > 22 ? id.substr(22, 22) : std::string());
    } else {
      Add("</ce><c>" + k);
    }
    const bool uma = e_.ImprimeChaveEmUmaLinha == rSim ||
                     (e_.ImprimeChaveEmUmaLinha == rAuto && code128c_ &&
                      WN - 2 >= static_cast<int>(id.size()));
    Barras(id, uma);
    if (!e_.ImprimeQRCode) return;
    const std::string conteudo = e_.CalcularConteudoQRCode(
        id, cfe_.ide.dEmi() + cfe_.ide.hEmi(), Dbl(cfe_.Total.vCFe), cfe_.Dest.CNPJCPF, cfe_.ide.assinaturaQRCODE);
    if (qrLateral_) {
      const std::string doc = rtl::Trim(cfe_.Dest.CNPJCPF);
      std::string nome = T(cfe_.Dest.xNome);
      if (nome.empty() && e_.ImprimeCPFNaoInformado && cfe_.Dest.CNPJCPF.empty()) nome = "NÃO IDENTIFICADO";
      std::string texto;
      if (!doc.empty() || !nome.empty())
        texto += "Consumidor: " + (doc.empty() ? std::string() : FormatarCPFCNPJCFe(doc)) +
                 (!doc.empty() && !nome.empty() ? " - " : "") + nome + "\n";
      texto += "No.Série do SAT:" + FormatarSerieSAT(cfe_.ide.nserieSAT) + "\n" +
               FormatarDataHoraCFe(cfe_.ide.dEmi() + cfe_.ide.hEmi()) + "\n";
      if (!e_.MsgAppQRCode.empty()) texto += "\n" + e_.MsgAppQRCode + "\n";
      if (!canc && e_.ImprimeMsgOlhoNoImposto) texto += "\n*Valor aproximado dos tributos do item";
      QRLateral(conteudo, texto, {"Consumidor:", "No.Série do SAT:"});
    } else {
      Add(QREntrada(conteudo));
      if (!canc && !e_.MsgAppQRCode.empty()) Add("</ce><c>" + QuebrarLinhas(e_.MsgAppQRCode, WC));
    }
  }

  void Bloco9() {
    if (!canc_) return;
    TCFeCanc& c = *canc_;
    Add("</fn></linha_simples>");
    Add("</ce><n>DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO</n>");
    const rtl::TDateTime momento = c.ide.dEmi() + c.ide.hEmi();
    if (!qrLateral_) {
      Add("SAT No. <n>" + FormatarSerieSAT(c.ide.nserieSAT) + "</n>");
      Add(FormatarDataHoraCFe(momento));
    }
    std::string k = dfe::SepararChaveEmBlocos(c.infCFe.ID);
    if (WC < Caracteres(k)) k = rtl::OnlyNumber(k);
    Add("<c>" + k);
    Barras(c.infCFe.ID, e_.ImprimeChaveEmUmaLinha == rSim || (e_.ImprimeChaveEmUmaLinha == rAuto && code128c_));
    if (!e_.ImprimeQRCode) return;
    const std::string conteudo = e_.CalcularConteudoQRCode(c.infCFe.ID, momento, Dbl(c.Total.vCFe),
                                                           c.Dest.CNPJCPF, c.ide.assinaturaQRCODE);
    if (qrLateral_) {
      QRLateral(conteudo, "No.Série do SAT:" + FormatarSerieSAT(c.ide.nserieSAT) + "\n" + FormatarDataHoraCFe(momento),
                {"No.Série do SAT:"});
    } else {
      Add(QREntrada(conteudo));
      if (!e_.MsgAppQRCode.empty()) Add("</ce><c>" + QuebrarLinhas(e_.MsgAppQRCode, WC));
    }
  }

  void Bloco10() {
    const std::string sistema = rtl::Trim(e_.Sistema), site = rtl::Trim(e_.Site);
    if (!sistema.empty() || !site.empty()) {
      Add("</linha_simples>");
      Add("</ce><c>" + QuebrarLinhas(sistema + (!sistema.empty() && !site.empty() ? " - " : "") + site, WC));
    }
    Add(p_.CortaPapel ? "</corte>" : "</pular_linhas>");
    Add("</reset>");
  }

  TRUViSATExtratoESCPOS& e_;
  posprinter::TRUViPosPrinter& p_;
  TCFe& cfe_;
  TCFeCanc* canc_;
  TRUViSATExtratoLayOut layout_;
  int WN = 48, WC = 64, WE = 24, WL = 30;
  bool code128c_ = true, qrLateral_ = false, logoLateral_ = false;
};

[[noreturn]] void SemStream() {
  throw ERUViSATErro("Este componente de impressão não da suporte a impressão em Stream");
}

}  // namespace

posprinter::TRUViPosPrinter& TRUViSATExtratoESCPOS::Impressora() {
  if (!PosPrinter) throw rtl::Exception("Componente PosPrinter não associado");
  return *PosPrinter;
}

void TRUViSATExtratoESCPOS::MontarExtrato() {
  TMontador(*this, Impressora(), *cfe_, cfeCanc_, layout_).Montar();
}

void TRUViSATExtratoESCPOS::Imprimir() {
  posprinter::TRUViPosPrinter& p = Impressora();
  p.Ativar();
  try {
    MontarExtrato();
  } catch (...) {
    p.Buffer.Clear();  // a half-built receipt never waits for the next print
    throw;
  }
  p.Imprimir("", false, true, true, NumCopias());
}

void TRUViSATExtratoESCPOS::ImprimirExtrato(TCFe* ACFe) {
  TRUViSATExtratoClass::ImprimirExtrato(ACFe);
  Imprimir();
}
void TRUViSATExtratoESCPOS::ImprimirExtratoResumido(TCFe* ACFe) {
  TRUViSATExtratoClass::ImprimirExtratoResumido(ACFe);
  Imprimir();
}
void TRUViSATExtratoESCPOS::ImprimirExtratoCancelamento(TCFe* ACFe, TCFeCanc* ACFeCanc) {
  TRUViSATExtratoClass::ImprimirExtratoCancelamento(ACFe, ACFeCanc);
  Imprimir();
}
void TRUViSATExtratoESCPOS::ImprimirExtrato(rtl::TStream&, TCFe*) { SemStream(); }
void TRUViSATExtratoESCPOS::ImprimirExtratoResumido(rtl::TStream&, TCFe*) { SemStream(); }
void TRUViSATExtratoESCPOS::ImprimirExtratoCancelamento(rtl::TStream&, TCFe*, TCFeCanc*) { SemStream(); }

std::string TRUViSATExtratoESCPOS::GerarImpressaoFiscalMFe(TCFe* ACFe) {
  EscolherCFe(ACFe);
  layout_ = lCompleto;
  if (!cfe_ || cfe_->infCFe.ID.empty()) throw ERUViSATErro("Nenhum CFe carregado na memória");
  posprinter::TRUViPosPrinter& p = Impressora();
  const bool qr = ImprimeQRCode;
  ImprimeQRCode = false;
  std::string texto;
  try {
    MontarExtrato();
    texto = p.Buffer.Text();
  } catch (...) {
    ImprimeQRCode = qr;
    p.Buffer.Clear();
    throw;
  }
  ImprimeQRCode = qr;
  p.Buffer.Clear();
  std::string r;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '<') {
      const std::size_t f = texto.find('>', i);
      if (f != std::string::npos) {
        i = f;
        continue;
      }
    }
    r += texto[i];
  }
  return r;
}

}  // namespace sat
