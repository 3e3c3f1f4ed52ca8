#include "printing/escpos/danfe_escpos.h"

#include <algorithm>
#include <string>
#include <vector>

#include "fiscal/core/dfe_report_fortes.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/eventos/env_evento.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/nfe_notas_fiscais.h"
#include "fiscal/nfe/ws/inut.h"
#include "platform/posprinter/pos_printer.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "printing/base/textos_internal.h"

namespace printing {

namespace {

// --- Text operations of the receipt ------------------------------------------------------------

// Lines of at most n characters, broken after the last space that fits; a longer word is
// cut; existing line breaks stay.
std::string Wrap(const std::string& texto, int n) {
  if (n <= 0) return texto;
  std::string out;
  const std::vector<std::string> linhas = rtl::SplitString(rtl::ChangeLineBreak(texto, "\n"), "\n");
  for (std::size_t l = 0; l < linhas.size(); ++l) {
    if (l > 0) out += '\n';
    std::string resto = linhas[l];
    while (rtl::UTF8Length(resto) > n) {
      const std::string cabe = rtl::UTF8Copy(resto, 1, n);
      const std::size_t espaco = cabe.rfind(' ');
      const std::string linha = espaco == std::string::npos || espaco == 0 ? cabe : cabe.substr(0, espaco + 1);
      out += linha;
      out += '\n';
      resto = resto.substr(linha.size());
    }
    out += resto;
  }
  return out;
}

std::string Justify(const std::string& t, int n) {
  return dfe::EspacarSeparadores(rtl::Trim(rtl::UTF8Copy(t, 1, n)), n);
}

std::string PadR(const std::string& t, int n) { return rtl::PadRight(t, n); }
std::string PadL(const std::string& t, int n) { return rtl::PadLeft(t, n); }

std::string Centre(const std::string& t, int n, char f) {
  const int esquerda = std::max(0, (n - rtl::UTF8Length(t)) / 2);
  return rtl::PadRight(std::string(static_cast<std::size_t>(esquerda), f) + t, n, f);
}

std::string Zeros(int64_t v, int n) { return rtl::IntToStrZero(v, n); }

int Linhas(const std::string& t) {
  if (t.empty()) return 0;
  return static_cast<int>(rtl::SplitString(rtl::ChangeLineBreak(t, "\n"), "\n").size());
}

// Lines each followed by a line break.
std::string BlocoEscpos(const std::vector<std::string>& linhas) {
  std::string b;
  for (const std::string& l : linhas) b += l + "\n";
  return b;
}

std::string FmtEscpos(const std::string& mascara, double v) { return dfe::FormatarNumero(mascara, v); }

std::string DataRegional(rtl::TDateTime dt) { return dt == 0 ? "" : DataHoraRegional(dt); }

}  // namespace

// One printout: the conventions of the receipt (W, C, Tipo 2, page mode) and its blocks.
struct TRUViNFeDANFeESCPOS::Receipt {
  Receipt(TRUViNFeDANFeESCPOS& e, posprinter::TRUViPosPrinter& p) : engine(e), printer(p) {
    W = e.SuportaCondensado ? p.ColunasFonteCondensada() : p.ColunasFonteNormal();
    C = e.SuportaCondensado ? "<c>" : "";
    tipo2 = e.TipoDANFE() == dfe::tiSimplificadoTipo2;
    const std::vector<std::string> nao = p.TagsNaoSuportadas();
    paginaUsavel = e.SuportaCondensado && p.Colunas() > 47 &&
                   std::find(nao.begin(), nao.end(), "<mp>") == nao.end();
  }

  TRUViNFeDANFeESCPOS& engine;
  posprinter::TRUViPosPrinter& printer;
  int W = 0;
  std::string C;
  bool tipo2 = false;
  bool paginaUsavel = false;

  void Add(const std::string& s) { printer.Buffer.Add(s); }
  std::string Regiao(int esquerda, int altura, int largura) const {
    return printer.ConfigurarRegiaoModoPagina(esquerda, 0, altura, largura,
                                               posprinter::dirEsquerdaParaDireita);
  }
  std::string Brk(const std::string& s) const {
    return rtl::StringReplace(s, engine.CaractereQuebraDeLinha(), "\n", rtl::rfReplaceAll);
  }
  std::string LogoTag() const {
    return printer.ValidaLogoBmp(engine.Logo) ? "<bmp>" + engine.Logo + "</bmp>" : "</lf></logo>";
  }
  std::string Numero(const nfe::TNFe& n) const {
    return engine.FormatarNumeroDocumento ? Zeros(n.Ide.nNF, 9) : std::to_string(n.Ide.nNF);
  }

  // --- Section 1: the issuer -----------------------------------------------------------------
  void Emitente(const nfe::TNFe& n) {
    const nfe::TEmit& e = n.Emit;
    const nfe::TenderEmit& end = e.EnderEmit;
    const bool fantasia = !rtl::Trim(e.xFant).empty() && engine.ImprimeNomeFantasia;
    const std::string cnpj = dfe::FormatarCNPJouCPF(e.CNPJCPF);
    const std::string ie = rtl::Trim(e.IE);
    const std::string fone = dfe::FormatarFone(end.fone);
    if (paginaUsavel && engine.ImprimeLogoLateral) {
      std::string t = C;
      if (fantasia) t += Wrap("<n>" + e.xFant + " </n>", W / 2);
      t += Wrap("<n>" + e.xNome + "</n>" + " CNPJ:" + cnpj + " IE:" + ie, W / 2) + "\n";
      std::string endereco = rtl::Trim(end.xLgr);
      if (!rtl::Trim(end.nro).empty()) endereco += ", " + rtl::Trim(end.nro);
      endereco += " ";
      if (!rtl::Trim(end.xCpl).empty()) endereco += rtl::Trim(end.xCpl) + " ";
      if (!rtl::Trim(end.xBairro).empty()) endereco += rtl::Trim(end.xBairro) + " ";
      endereco += rtl::Trim(end.xMun) + "-" + rtl::Trim(end.UF) + " ";
      if (!fone.empty()) endereco += "<n>" + fone + "</n>";
      t += Wrap(rtl::Trim(endereco), W / 2);
      const int h = std::max(250, printer.CalcularAlturaTexto(Linhas(t)));
      Add("</zera><mp>" + Regiao(0, h, 270));
      Add(LogoTag());
      Add(Regiao(270, h, 325) + t + "</mp>");
      return;
    }
    Add("</zera></ce>" + LogoTag());
    if (fantasia) Add("</ce>" + C + "<n>" + e.xFant + "</n>");
    Add("</ce>" + C + Wrap("CNPJ: " + cnpj + " <n>" + e.xNome + "</n>", W));
    Add(C + Wrap(rtl::Trim(rtl::Trim(end.xLgr) + ", " + rtl::Trim(end.nro) + " " + rtl::Trim(end.xCpl) +
                           " " + rtl::Trim(end.xBairro) + " " + rtl::Trim(end.xMun) + "-" +
                           rtl::Trim(end.UF) + " " + dfe::FormatarCEP(end.CEP)),
                 W));
    if (fone.empty())
      Add("</ce></fn>" + C + "I.E.: " + ie);
    else
      Add("</ce></fn>" + C + Wrap("Fone:<n>" + fone + "</n> I.E.:" + ie, W));
  }

  // --- Blocks ------------------------------------------------------------------------------
  // f 0: no fill character.
  std::string Avisos(const nfe::TNFe& n, char f) const {
    std::vector<std::string> l;
    if (n.Ide.tpAmb == dfe::taHomologacao)
      l.push_back("</ce>" + C + "<n>" +
                  Wrap("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", f == 0 ? W / 2 : W) +
                  "</n>");
    if (n.Ide.tpEmis != dfe::teNormal && n.procNFe.nProt.empty()) {
      const std::string texto = "EMITIDA EM CONTINGÊNCIA";
      const int normal = printer.ColunasFonteNormal();
      if (f == 0)
        l.push_back("</ce></fn><n>" + Wrap(texto, normal / 2) + "</n>");
      else if (normal < 46)
        l.push_back("</ce></fn><n>" + Wrap(texto, normal) + "</n>");
      else
        l.push_back("</ce></fn><e><n>" + Wrap(texto, printer.ColunasFonteExpandida()) + "</n></e>");
      if (f == 0)
        l.push_back("</ce>" + C + "<n>Pendente de autorização</n>");
      else
        l.push_back(C + "<n>" + Centre(" Pendente de autorização ", W, f) + "</n>");
    }
    return BlocoEscpos(l);
  }

  std::string EnderecoDestinatario(const nfe::TEndereco& e) const {
    std::vector<std::string> partes;
    auto junta = [&](const std::string& s) {
      const std::string t = rtl::Trim(s);
      if (!t.empty()) partes.push_back(t);
    };
    junta(e.xLgr);
    if (!rtl::Trim(e.xLgr).empty()) junta(e.nro);
    junta(e.xCpl);
    junta(e.xBairro);
    junta(e.xMun);
    junta(e.UF);
    std::string r;
    for (const std::string& p : partes) r += (r.empty() ? "" : " ") + p;
    return r;
  }

  std::string Consumidor(const nfe::TNFe& n, bool lateral) const {
    const int w = lateral ? W / 2 : W;
    const nfe::TDest& d = n.Dest;
    const std::string doc = rtl::Trim(d.CNPJCPF);
    if (d.idEstrangeiro.empty() && doc.empty()) return BlocoEscpos({C + "CONSUMIDOR NÃO IDENTIFICADO"});
    std::string rotulo;
    if (!d.idEstrangeiro.empty())
      rotulo = (tipo2 ? "CONSUMIDOR Id. Estrangeiro: " : "CONSUMIDOR - Id. Estrangeiro ") + d.idEstrangeiro;
    else if (doc.size() < 12)
      rotulo = (tipo2 ? "CONSUMIDOR CPF: " : "CONSUMIDOR - CPF ") + dfe::FormatarCPF(doc);
    else
      rotulo = (tipo2 ? "CONSUMIDOR CNPJ: " : "CONSUMIDOR - CNPJ ") + dfe::FormatarCNPJ(doc);
    std::vector<std::string> l{"</ce>" + C + "<n>" + Wrap(rotulo, w) + "</n> ",
                               Wrap(rtl::Trim(d.xNome), w)};
    const std::string endereco = EnderecoDestinatario(d.EnderDest);
    if (!endereco.empty()) l.push_back(C + Wrap(endereco, w));
    return BlocoEscpos(l);
  }

  std::string Identificacao(const nfe::TNFe& n, bool lateral) const {
    const int w = lateral ? W / 2 : W;
    const std::string barra = lateral ? "\n" : " ";
    auto troca = [&](const std::string& s) { return rtl::StringReplace(s, "|", barra, rtl::rfReplaceAll); };
    std::string s = std::string(tipo2 ? "NF-e nº " : "NFC-e nº ") + Numero(n) + " Série " +
                    Zeros(n.Ide.serie, 3) + "|" + DataHoraRegional(n.Ide.dEmi) + "</n>";
    const std::string prot = rtl::Trim(n.procNFe.nProt);
    if (prot.empty())
      s += engine.ViaConsumidor ? "|Via Consumidor" : (tipo2 ? "|Via Estabelecimento" : "|Via Empresa");
    std::string b = "</ce>" + C + "<n>" + Wrap(troca(s), w) + "\n";
    if (n.Ide.tpEmis != dfe::teOffLine || !prot.empty()) {
      b += Wrap(troca(C + "<n>" + "Protocolo de Autorização:" + "</n>|" + prot), w) + "\n";
      if (n.procNFe.dhRecbto != 0)
        b += Wrap(troca(C + "<n>" + "Data de Autorização" + "</n>|" + DataHoraRegional(n.procNFe.dhRecbto)), w) +
             "\n";
    }
    return b + "</fn>";
  }

  std::string MensagensFiscais(const nfe::TNFe& n) const {
    std::vector<std::string> l;
    const std::string fisco = rtl::Trim(n.InfAdic.infAdFisco);
    if (!fisco.empty()) l.push_back(C + Brk(fisco));
    const std::string msg = rtl::Trim(n.procNFe.xMsg);
    if (!msg.empty()) l.push_back(C + msg);
    return BlocoEscpos(l);
  }

  std::string BlocoQRCode(const nfe::TNFe& n, const std::string& qr, bool moldura) const {
    std::vector<std::string> l;
    if (moldura) {
      l.push_back("</fn></linha_simples>");
      l.push_back("</ce>Consulta via leitor de QR Code");
    }
    l.push_back("<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error><qrcode_largura>" +
                std::to_string(printer.ConfigQRCode.LarguraModulo) + "</qrcode_largura>" +
                "<qrcode>" + qr + "</qrcode>");
    if (moldura) {
      l.push_back(C + "Protocolo de Autorização");
      l.push_back(C + rtl::Trim(n.procNFe.nProt) + " " + DataRegional(n.procNFe.dhRecbto) + "</fn>");
      l.push_back("</linha_simples>");
    }
    return BlocoEscpos(l);
  }

  std::string TextoQRCode(const nfe::TNFe& n) const {
    if (!rtl::Trim(n.infNFeSupl->qrCode).empty()) return n.infNFeSupl->qrCode;
    return engine.Componente().GetURLQRCode(n);
  }

  // --- Sections 2 to 10 --------------------------------------------------------------------
  void Titulo(const nfe::TNFe& n) {
    const std::string titulo = tipo2 ? "DANFE Simplificado Tipo 2"
                                     : "Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica";
    Add("</ce>" + C + "<n>" + Wrap(titulo, W) + "</n>");
    const std::string avisos = Avisos(n, '=');
    if (!rtl::Trim(avisos).empty()) Add(avisos);
  }

  void Itens(const nfe::TNFe& n) {
    Add("</ae>" + C + Justify("#|Código|Descrição|Qtde|Un|Valor unit.|Valor total", W));
    for (int i = 0; i < n.Det.Count(); ++i) {
      const nfe::TDetCollectionItem& det = n.Det.Items(i);
      const nfe::TProd& p = det.Prod;
      const std::string num = Zeros(p.nItem, 3);
      const std::string cod = engine.ManterCodigo(p.cEAN, p.cProd);
      std::string desc = engine.ManterXProd(n, i);
      const std::string q = engine.FormatarQuantidade(p.qCom.ToDouble(), false);
      const std::string u = rtl::Trim(p.uCom);
      const std::string vu = engine.FormatarValorUnitario(p.vUnCom);
      const std::string vt = Moeda(p.vProd);
      if (engine.ImprimeEmUmaLinha()) {
        std::string l = num + " " + cod + " " + "[DesProd]" + " " + q + " " + u + " X " + vu + " " + vt;
        std::string resto;
        desc = rtl::ChangeLineBreak(desc, "\n");
        if (const std::size_t quebra = desc.find('\n'); quebra != std::string::npos) {
          resto = desc.substr(quebra + 1);
          desc = desc.substr(0, quebra);
        }
        const int d = W - rtl::UTF8Length(l) + 9;
        const std::size_t marca = l.find("[DesProd]");
        const int antes = rtl::UTF8Length(l.substr(0, marca));
        l.replace(marca, 9, PadR(rtl::UTF8Copy(desc, 1, d), d));
        if (!resto.empty()) l += "\n" + std::string(static_cast<std::size_t>(antes), ' ') + resto;
        Add("</ae>" + C + l);
      } else {
        Add("</ae>" + C + num + " " + cod + " " + desc);
        const std::string segunda = W < 48 ? q + "|" + u + " X " + vu + "|" + vt
                                           : PadR(q, 15) + " " + PadR(u, 6) + " X " + PadR(vu, 13) + "|" + vt;
        Add("</ae>" + C + Justify(segunda, W));
      }
      if (engine.ImprimeDescAcrescItem) {
        const double a = (p.vSeg + p.vOutro).ToDouble();
        const double frete = p.vFrete.ToDouble();
        const std::string liq = Moeda(engine.CalcularValorLiquidoItem(n, i));
        const double des = engine.CalcularValorDescontoItem(n, i);
        if (des > 0)
          Add("</ae>" + C + Justify("Desconto " + PadL(FmtEscpos("-,0.00", des), 15) + (a + frete > 0 ? "" : "|" + liq), W));
        if (frete > 0)
          Add("</ae>" + C + Justify("Frete " + PadL(FmtEscpos("+,0.00", frete), 15) + (a > 0 ? "" : "|" + liq), W));
        if (a > 0) Add("</ae>" + C + Justify("Acréscimo " + PadL(FmtEscpos("+,0.00", a), 15) + "|" + liq, W));
      }
      if (engine.ExibeInforAdicProduto == infSeparadamente && !rtl::Trim(det.infAdProd).empty())
        Add(C + det.infAdProd);
    }
  }

  void Totais(const nfe::TNFe& n) {
    const nfe::TICMSTot& t = n.Total.ICMSTot;
    const bool grande = W >= 46;
    const std::string E = grande ? "<e>" : "", E_ = grande ? "</e>" : "";
    const int divisor = grande ? 2 : 1;
    const std::string sufixo = engine.ImprimeDescAcrescItem ? " total" : "";
    const bool ajustado = t.vDesc > rtl::Currency() ||
                          (t.vICMSDeson > rtl::Currency() && engine.ExibeICMSDesoneradoComoDesconto) ||
                          t.vOutro + t.vFrete + t.vSeg > rtl::Currency();
    const std::string total = Moeda(t.vProd + n.Total.ISSQNtot->vServ);
    Add(C + Justify("Qtde. total de itens|" + Zeros(n.Det.Count(), 3), W));
    if (tipo2 || ajustado)
      Add(C + Justify("Valor total R$|" + total, W));
    else
      Add("</ae>" + C + E + Justify("Valor total R$|" + total, W / divisor) + E_);
    const double desconto = engine.CalcularValorDescontoTotal(n);
    if (desconto > 0) Add(C + Justify("Desconto" + sufixo + "|" + FmtEscpos("-,0.00", desconto), W));
    if (t.vOutro + t.vSeg > rtl::Currency())
      Add(C + Justify("Acréscimo" + sufixo + "|" + FmtEscpos("+,0.00", (t.vOutro + t.vSeg).ToDouble()), W));
    if (t.vFrete > rtl::Currency())
      Add(C + Justify("Frete" + sufixo + "|" + FmtEscpos("+,0.00", t.vFrete.ToDouble()), W));
    if (tipo2) {
      Add(C + Justify("(+) CBS R$|" + Moeda(n.Total.IBSCBSTot->gCBS.vCBS), W));
      Add(C + Justify("(+) IBS R$|" + Moeda(n.Total.IBSCBSTot->gIBS.vIBS), W));
      if (n.Total.ISTot.vIS > 0) Add(C + Justify("(+) IS R$|" + Moeda(n.Total.ISTot.vIS), W));
    }
    if (tipo2 || ajustado)
      Add("</ae>" + C + E + Justify("Valor a Pagar R$|" + Moeda(t.vNF), W / divisor) + E_);
  }

  void Pagamentos(const nfe::TNFe& n) {
    Add(C + Justify("FORMA DE PAGAMENTO | VALOR PAGO R$", W));
    for (int i = 0; i < n.pag.Count(); ++i)
      Add(C + Justify(engine.ManterDescricaoPagamentos(n.pag.Items(i)) + "|" + Moeda(n.pag.Items(i).vPag), W));
    const rtl::Currency troco = n.pag.vTroco > rtl::Currency() ? n.pag.vTroco : engine.vTroco;
    if (troco > rtl::Currency()) Add(C + Justify("Troco R$|" + Moeda(troco), W));
  }

  void Consulta(const nfe::TNFe& n) {
    Add("</ce>" + C + "<n>Consulte pela Chave de Acesso em</n>");
    std::string url = n.infNFeSupl->urlChave;
    if (url.empty()) url = engine.Componente().GetURLConsultaNFCe(n.Ide.cUF, n.Ide.tpAmb, n.infNFe.Versao);
    Add("</ce>" + C + Wrap(url, W));
    const std::string chave = dfe::ChaveSemPrefixo(n.infNFe.ID);
    Add("</ce>" + C + Wrap(tipo2 ? dfe::SepararChaveEmBlocos(chave) : chave, W));
  }

  void ConsumidorEQRCode(const nfe::TNFe& n) {
    const std::string qr = TextoQRCode(n);
    if (paginaUsavel && engine.ImprimeQRCodeLateral) {
      Add(" ");
      const std::string t = rtl::TrimRight("\n" + Consumidor(n, true) + Identificacao(n, true) +
                                           MensagensFiscais(n) + Avisos(n, 0));
      const int qh = printer.CalcularAlturaQRCodeAlfaNumM(qr);
      const int th = printer.CalcularAlturaTexto(Linhas(t));
      const int h = std::max(qh, th);
      const int esquerda = 270 - qh / 2 > 0 ? (270 - qh / 2) / 2 : 0;
      Add("<mp>" + Regiao(esquerda, h, 270 - esquerda) + BlocoQRCode(n, qr, false));
      Add(Regiao(270, h, 325) + t + "</mp>");
      return;
    }
    Add(Consumidor(n, false));
    Add(Identificacao(n, false));
    const std::string msgs = MensagensFiscais(n);
    if (!rtl::Trim(msgs).empty()) Add(msgs);
    const std::string avisos = Avisos(n, ' ');
    if (!rtl::Trim(avisos).empty()) Add(avisos);
    Add(BlocoQRCode(n, qr, false));
  }

  void Extras(const nfe::TNFe& n) {
    if (engine.ImprimeInfContr)
      for (int i = 0; i < n.InfAdic.obsCont.Count(); ++i) {
        const nfe::TobsContCollectionItem& o = n.InfAdic.obsCont.Items(i);
        Add(C + Brk(rtl::Trim(o.xCampo) + ": " + rtl::Trim(o.xTexto)));
      }
    if (!rtl::Trim(n.InfAdic.infCpl).empty()) Add(C + Brk(n.InfAdic.infCpl));
    if (!n.Entrega->xLgr.empty()) {
      std::vector<std::string> l{C + "INFORMAÇÕES SOBRE A ENTREGA"};
      if (!n.Entrega->xNome.empty()) l.push_back(Wrap(rtl::Trim(n.Entrega->xNome), W));
      nfe::TEndereco e;
      e.xLgr = n.Entrega->xLgr;
      e.nro = n.Entrega->nro;
      e.xCpl = n.Entrega->xCpl;
      e.xBairro = n.Entrega->xBairro;
      e.xMun = n.Entrega->xMun;
      e.UF = n.Entrega->UF;
      const std::string endereco = EnderecoDestinatario(e);
      if (!endereco.empty()) l.push_back(C + Wrap(endereco, W));
      Add(BlocoEscpos(l));
    }
  }

  void Tributos(const nfe::TNFe& n) {
    if (engine.ImprimeTributos == trbNenhum) return;
    const rtl::Currency soma = engine.vTribFed + engine.vTribEst + engine.vTribMun;
    if (engine.ImprimeTributos == trbSeparadamente && soma > rtl::Currency()) {
      Add(C + Wrap(rtl::Format("Tributos Incidentes Lei Federal 12.741/12 - Total R$ %s Federal R$ %s "
                               "Estadual R$ %s Municipal R$ %s",
                               {Moeda(soma), Moeda(engine.vTribFed), Moeda(engine.vTribEst),
                                Moeda(engine.vTribMun)}),
                   W));
    } else if (n.Total.ICMSTot.vTotTrib > rtl::Currency()) {
      Add(C + Wrap("Tributos Totais Incidentes(Lei Federal 12.741/12): R$ " + Moeda(n.Total.ICMSTot.vTotTrib), W));
    }
  }

  void Rodape() {
    if (!engine.Sistema.empty()) Add("</ce>" + C + Wrap(engine.Sistema, W));
    if (!engine.Site.empty()) Add("</ce>" + C + Wrap(engine.Site, W));
    Add(printer.CortaPapel ? "</corte>" : "</pular_linhas>");
  }

  void Recibo(const nfe::TNFe& n) {
    Emitente(n);
    Titulo(n);
    if (engine.ImprimeItens) Itens(n);
    Totais(n);
    Pagamentos(n);
    Consulta(n);
    ConsumidorEQRCode(n);
    Extras(n);
    Tributos(n);
    Rodape();
  }
};

// --- The engine ----------------------------------------------------------------------------

posprinter::TRUViPosPrinter& TRUViNFeDANFeESCPOS::Driver() const {
  if (posPrinter_ == nullptr) throw nfe::ERUViNFeException("Componente PosPrinter não associado");
  return *posPrinter_;
}

nfe::TRUViNFe& TRUViNFeDANFeESCPOS::Componente() const {
  if (RUViNFe() == nullptr) throw nfe::ERUViNFeException("Componente RUViNFe não atribuído");
  return *RUViNFe();
}

const nfe::TNFe& TRUViNFeDANFeESCPOS::Nota(const nfe::TNFe* dada) const {
  if (dada != nullptr) return *dada;
  return Componente().NotasFiscais().Items(0).NFe();
}

void TRUViNFeDANFeESCPOS::ImprimirDANFE(const nfe::TNFe* NFE) {
  if (Cancelada) {
    ImprimirDANFECancelado(NFE);
    return;
  }
  posprinter::TRUViPosPrinter& p = Driver();
  p.Ativar();
  const nfe::TNFe& nota = Nota(NFE);
  p.Buffer.Clear();
  Receipt r(*this, p);
  r.Recibo(nota);
  p.Imprimir("", false, true, true, NumCopias());
}

void TRUViNFeDANFeESCPOS::ImprimirDANFEResumido(const nfe::TNFe* NFE) {
  struct TRestaura {
    bool& v;
    bool antes;
    ~TRestaura() { v = antes; }
  } restaura{ImprimeItens, ImprimeItens};
  posprinter::TRUViPosPrinter& p = Driver();
  p.Ativar();
  const nfe::TNFe& nota = Nota(NFE);
  ImprimeItens = false;
  p.Buffer.Clear();
  Receipt r(*this, p);
  r.Recibo(nota);
  p.Imprimir("", false, true, true, NumCopias());
}

void TRUViNFeDANFeESCPOS::ImprimirDANFECancelado(const nfe::TNFe* NFE) {
  const nfe::TNFe* nota = NFE;
  if (nota == nullptr) {
    nfe::TRUViNFe& c = Componente();
    if (c.NotasFiscais().Count() == 0)
      throw nfe::ERUViNFeException("XML da NFe não informado, obrigatório para o modelo ESCPOS");
    nota = &c.NotasFiscais().Items(0).NFe();
  }
  const nfe::TEventoNFe& eventos = Componente().EventoNFe();
  posprinter::TRUViPosPrinter& p = Driver();
  p.Ativar();
  p.Buffer.Clear();
  Receipt r(*this, p);
  const nfe::TNFe& n = *nota;
  r.Emitente(n);
  const bool temEvento = eventos.Evento().Count() > 0;
  if (temEvento) {
    const nfe::TInfEventoCollectionItem& e = eventos.Evento().Items(0);
    const nfe::TInfEvento& inf = e.InfEvento;
    const nfe::TRetInfEvento& ret = e.RetInfEvento;
    r.Add("</fn></ce><n>Nota Fiscal para Consumidor Final</n>");
    r.Add("Número: " + r.Numero(n) + " Série: " + Zeros(n.Ide.serie, 3));
    r.Add("Emissão: " + DataHoraRegional(n.Ide.dEmi) + "</n>");
    if (n.Total.ICMSTot.vNF > rtl::Currency())
      r.Add("Valor Documento: R$ " + Moeda(n.Total.ICMSTot.vNF) + "</n>");
    r.Add(" ");
    r.Add(r.C + "CHAVE ACESSO");
    r.Add(dfe::SepararChaveEmBlocos(n.infNFe.ID));
    r.Add("</linha_simples>");
    r.Add("</fn><n>EVENTO</n>");
    r.Add("</fn></ae>" + PadR("Evento:", 11) + inf.TipoEvento());
    r.Add(PadR("Descrição:", 11) + inf.DescEvento());
    r.Add(PadR("Orgão:", 11) + std::to_string(inf.cOrgao()));
    r.Add(PadR("Ambiente:", 11) +
          (ret.tpAmb == dfe::taProducao ? "PRODUCAO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL"));
    r.Add(PadR("Emissão:", 11) + DataRegional(inf.dhEvento));
    r.Add(PadR("Sequencia:", 11) + std::to_string(inf.nSeqEvento));
    r.Add(PadR("Versão:", 11) + inf.versaoEvento);
    r.Add(PadR("Status:", 11) + ret.xMotivo);
    r.Add(PadR("Protocolo:", 11) + ret.nProt);
    r.Add(PadR("Registro:", 11) + DataRegional(ret.dhRegEvento));
    r.Add("</linha_simples>");
  }
  r.Add(r.Consumidor(n, false));
  if (temEvento) {
    const nfe::TDetEvento& det = eventos.Evento().Items(0).InfEvento.detEvento;
    if (!det.xJust.empty()) {
      r.Add("</linha_simples>");
      r.Add("</fn></ce><n>JUSTIFICATIVA</n>");
      r.Add("</fn></ae>" + det.xJust);
    } else if (!det.xCorrecao.empty()) {
      r.Add("</linha_simples>");
      r.Add("</fn></ce><n>CORREÇÃO</n>");
      r.Add("</fn></ae>" + det.xCorrecao);
    }
  }
  r.Add(r.BlocoQRCode(n, r.TextoQRCode(n), true));
  r.Rodape();
  p.Imprimir("", false, true, true, NumCopias());
}

void TRUViNFeDANFeESCPOS::ImprimirINUTILIZACAO(const nfe::TNFe* ANFe) {
  const nfe::TNFe* nota = ANFe;
  if (nota == nullptr) {
    nfe::TRUViNFe& c = Componente();
    if (c.NotasFiscais().Count() > 0) nota = &c.NotasFiscais().Items(0).NFe();
  }
  if (RUViNFe() == nullptr) throw nfe::ERUViNFeException("Objeto de inutilização não atribuído.");
  const nfe::TRetInutNFe& inut = RUViNFe()->InutNFe().RetInutNFe;
  posprinter::TRUViPosPrinter& p = Driver();
  p.Buffer.Clear();
  Receipt r(*this, p);
  r.Add("</ce>" + r.C + "<n>" + Wrap("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E", r.W) + "</n>");
  r.Add("</ae> Não possui valor fiscal, simples representação do fato indicado abaixo.");
  r.Add("CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA");
  r.Add("</linha_simples>");
  if (nota != nullptr) {
    r.Emitente(*nota);
    r.Add("</linha_simples>");
  }
  r.Add("</fn></ce><n>INUTILIZAÇÃO</n>");
  r.Add("</fn></ae>" + PadR("ÓRGÃO:", 18) + std::to_string(inut.cUF));
  r.Add(PadR("AMBIENTE:", 18) +
        (inut.tpAmb == dfe::taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL"));
  r.Add(PadR("ANO:", 18) + std::to_string(inut.ano));
  r.Add(PadR("MODELO:", 18) + std::to_string(inut.Modelo));
  r.Add(PadR("SERIE:", 18) + std::to_string(inut.Serie));
  r.Add(PadR("NUM. INUTILIZADA:", 18) + std::to_string(inut.nNFIni) + " a " + std::to_string(inut.nNFFin));
  r.Add(PadR("STATUS:", 18) + std::to_string(inut.cStat) + " - " + inut.xMotivo);
  r.Add(PadR("NÚM. PROTOCOLO:", 18) + inut.nProt + " " + (inut.dhRecbto == 0 ? "" : DataHora(inut.dhRecbto)));
  r.Add("</linha_simples>");
  if (!inut.xJust.empty()) {
    r.Add("</fn></ce><n>JUSTIFICATIVA</n>");
    r.Add("</fn></ae>" + inut.xJust);
    r.Add("</linha_simples>");
  }
  r.Rodape();
  p.Imprimir("", false, true, true, NumCopias());
}

void TRUViNFeDANFeESCPOS::ImprimirCupomVerde(const std::string& QRCode,
                                             const std::string& MsgRodape, const nfe::TNFe* NFE) {
  const nfe::TNFe& n = Nota(NFE);
  posprinter::TRUViPosPrinter& p = Driver();
  p.Ativar();
  p.Buffer.Clear();
  Receipt r(*this, p);
  r.Add("<n>" + dfe::ChaveSemPrefixo(n.infNFe.ID) + "</n>");
  r.Add(" ");
  const std::string t = rtl::TrimRight(r.Identificacao(n, true));
  const int th = p.CalcularAlturaTexto(Linhas(t));
  const int esquerda = 270 - th / 2 > 0 ? (270 - th / 2) / 2 : 0;
  r.Add("<mp>" + r.Regiao(esquerda, th, 270 - esquerda) + r.BlocoQRCode(n, QRCode, false));
  r.Add(r.Regiao(270, th, 325) + t + "</mp>");
  r.Add("</ce>" + r.C + MsgRodape);
  r.Rodape();
  p.Imprimir("", false, true, true, 1);
}

void TRUViNFeDANFeESCPOS::ImprimirRelatorio(const rtl::TStringList& ATexto, int AVias,
                                            bool ACortaPapel, bool ALogo) {
  posprinter::TRUViPosPrinter& p = Driver();
  p.Buffer.Clear();
  p.Buffer.Add(std::string("</zera>") + (ALogo ? "</ce></logo>" : "") + "</ae>");
  for (int i = 0; i < ATexto.Count(); ++i) p.Buffer.Add(ATexto[i]);
  p.Buffer.Add(ACortaPapel ? "</corte>" : "</pular_linhas>");
  p.Imprimir("", true, true, true, AVias);
}

}  // namespace printing
