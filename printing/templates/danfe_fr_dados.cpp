// Filling the template datasets from a note, an event and a voiding answer.
#include <cmath>
#include <string>

#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfe/eventos/env_evento.h"
#include "fiscal/nfe/model/nfe.h"
#include "fiscal/nfe/nfe.h"
#include "fiscal/nfe/ws/ret_inut.h"
#include "platform/db/mem_table.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "printing/base/textos_internal.h"
#include "printing/templates/danfe_fr.h"
#include "printing/templates/danfe_fr_internal.h"

namespace printing {

namespace {

void Float(db::TDataSet& t, const char* campo, double v) { t.FieldByName(campo).SetAsFloat(v); }
void Inteiro(db::TDataSet& t, const char* campo, int v) { t.FieldByName(campo).SetAsInteger(v); }

std::string Hora(rtl::TDateTime dt) { return rtl::FormatDateTime("hh:nn:ss", dt, Brasil()); }

// Upper case without accents, for municipality names: letters, digits, blank, hyphen and
// apostrophe upper-cased; accented Latin letters as their base letter; any other character
// above 127 a blank; the rest as it is.
std::string MaiusculasSemAcento(const std::string& texto) {
  std::string out;
  const std::string s = rtl::DecodeAnsiFallback(texto);
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
      ++i;
      continue;
    }
    int n = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += static_cast<std::size_t>(n);
    char base = ' ';
    if ((cp >= 0xC0 && cp <= 0xC5) || (cp >= 0xE0 && cp <= 0xE5)) base = 'A';
    else if (cp == 0xC7 || cp == 0xE7) base = 'C';
    else if ((cp >= 0xC8 && cp <= 0xCB) || (cp >= 0xE8 && cp <= 0xEB)) base = 'E';
    else if ((cp >= 0xCC && cp <= 0xCF) || (cp >= 0xEC && cp <= 0xEF)) base = 'I';
    else if (cp == 0xD1 || cp == 0xF1) base = 'N';
    else if ((cp >= 0xD2 && cp <= 0xD6) || (cp >= 0xF2 && cp <= 0xF6)) base = 'O';
    else if ((cp >= 0xD9 && cp <= 0xDC) || (cp >= 0xF9 && cp <= 0xFC)) base = 'U';
    else if (cp == 0xDD || cp == 0xFD || cp == 0xFF) base = 'Y';
    out += base;
  }
  return out;
}

bool CancelamentoHomologado(int cStat) { return cStat == 101 || cStat == 151 || cStat == 155; }
bool Denegada(int cStat) { return cStat == 110 || cStat == 301 || cStat == 302 || cStat == 303; }

bool FormatoNFCe(const nfe::TNFe& n) {
  return n.Ide.modelo == 65 || (n.Ide.modelo == 55 && n.Ide.tpImp == dfe::tiSimplificadoTipo2);
}

void EnderecoFrDados(db::TDataSet& t, const nfe::TEndereco& e) {
  GravarTexto(t, "XLgr", e.xLgr);
  GravarTexto(t, "Nro", e.nro);
  GravarTexto(t, "XCpl", e.xCpl);
  GravarTexto(t, "XBairro", e.xBairro);
  GravarTexto(t, "CMun", std::to_string(e.cMun));
  GravarTexto(t, "XMun", MaiusculasSemAcento(e.xMun));
  GravarTexto(t, "UF", e.UF);
  GravarTexto(t, "CEP", dfe::FormatarCEP(e.CEP));
  GravarTexto(t, "CPais", std::to_string(e.cPais));
  GravarTexto(t, "XPais", e.xPais);
  GravarTexto(t, "Fone", dfe::FormatarFone(e.fone));
}

std::string Lido(db::TDataSet& t, const char* campo) { return rtl::Trim(t.FieldByName(campo).AsString()); }

nfe::TRUViNFe& Componente(TRUViNFeDANFEFR& owner) {
  if (owner.RUViNFe() == nullptr) throw ERUViNFeDANFEFR("Propriedade RUViNFe não assinalada.");
  return *owner.RUViNFe();
}

}  // namespace

// --- Parameters -------------------------------------------------------------------------------

void TRUViNFeFRClass::CarregaDadosParametros() {
  TRUViNFeDANFEFR& o = owner_;
  db::TMemTable& t = Tabela("Parametros");
  t.CreateDataSet();
  t.Append();
  GravarTexto(t, "ConsultaAutenticidade",
              std::string("Consulta de autenticidade no portal nacional da NF-e\r") + kPortalNacionalNFe +
                  " ou no site da Sefaz autorizadora");
  t.FieldByName("ExibeICMSDesoneradoComoDesconto").SetAsBoolean(o.ExibeICMSDesoneradoComoDesconto);
  GravarTexto(t, "poscanhoto", std::to_string(static_cast<int>(o.PosCanhoto)));
  GravarTexto(t, "poscanhotolayout", std::to_string(static_cast<int>(o.PosCanhotoLayout)));
  GravarTexto(t, "Mensagem0", "");

  auto adicionarMensagem = [&](const std::string& linha) {
    std::string m = t.FieldByName("Mensagem0").AsString();
    if (!m.empty()) m += "\r\n";
    GravarTexto(t, "Mensagem0", rtl::Trim(m + linha));
  };

  const nfe::TNFe* n = NFe;
  if (n != nullptr && !n->infNFe.ID.empty()) {
    const nfe::TProcDFe& proc = n->procNFe;
    if (o.ExibeResumoCanhoto)
      GravarTexto(t, "ResumoCanhoto",
                  !o.TextoResumoCanhoto.empty()
                      ? o.TextoResumoCanhoto
                      : "Emissão: " + Data(n->Ide.dEmi) + "  Dest/Reme: " + n->Dest.xNome +
                            "  Valor Total: " + Moeda(n->Total.ICMSTot.vNF));
    if (n->Ide.tpAmb == dfe::taHomologacao) adicionarMensagem("SEM VALOR FISCAL");
    if (proc.cStat == 101 || proc.cStat == 135 || proc.cStat == 151 || proc.cStat == 155 || o.Cancelada)
      adicionarMensagem("NFE CANCELADA");
    if (Denegada(proc.cStat)) adicionarMensagem("NFe DENEGADA pelo Fisco");
    if (o.Protocolo.empty() && proc.nProt.empty()) adicionarMensagem("Sem Autorização de Uso da SEFAZ");
    if (n->Ide.tpImp == dfe::tiSimplificado) adicionarMensagem("EMISSÃO NORMAL");

    const std::string protocoloData =
        proc.nProt + " " + (proc.dhRecbto == 0 ? std::string() : DataHora(proc.dhRecbto));
    switch (n->Ide.tpEmis) {
      case dfe::teContingencia:
      case dfe::teFSDA: {
        const std::string chave = Componente(o).GerarChaveContingencia(*n);
        GravarTexto(t, "ChaveAcesso_Descricao", "CHAVE DE ACESSO");
        GravarTexto(t, "Contingencia_ID", chave);
        GravarTexto(t, "Contingencia_Descricao", "DADOS DA NF-E");
        GravarTexto(t, "Contingencia_Valor", dfe::SepararChaveEmBlocos(chave));
        GravarTexto(t, "ConsultaAutenticidade", "");
        break;
      }
      case dfe::teDPEC:
        if (!proc.nProt.empty()) {
          GravarTexto(t, "Contingencia_Descricao", "PROTOCOLO DE AUTORIZAÇÃO DE USO");
          GravarTexto(t, "Contingencia_Valor", protocoloData);
        } else {
          GravarTexto(t, "Contingencia_Descricao", "NÚMERO DE REGISTRO DPEC");
          if (!o.Protocolo.empty()) GravarTexto(t, "Contingencia_Valor", o.Protocolo);
        }
        break;
      case dfe::teOffLine:
        GravarTexto(t, "Contingencia_Valor", protocoloData);
        GravarTexto(t, "nProt", proc.nProt);
        t.FieldByName("dhRecbto").SetAsDateTime(proc.dhRecbto);
        break;
      default: {
        GravarTexto(t, "ChaveAcesso_Descricao", "CHAVE DE ACESSO");
        GravarTexto(t, "Contingencia_ID", "");
        if (o.Cancelada || CancelamentoHomologado(proc.cStat))
          GravarTexto(t, "Contingencia_Descricao", "PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO");
        else if (Denegada(proc.cStat))
          GravarTexto(t, "Contingencia_Descricao", "PROTOCOLO DE DENEGAÇÃO DE USO");
        else
          GravarTexto(t, "Contingencia_Descricao", "PROTOCOLO DE AUTORIZAÇÃO DE USO");
        if (o.Protocolo.empty()) {
          if (proc.nProt.empty()) {
            GravarTexto(t, "Contingencia_Valor", "NFe sem Autorização de Uso da SEFAZ");
          } else {
            GravarTexto(t, "Contingencia_Valor", protocoloData);
            GravarTexto(t, "nProt", proc.nProt);
            t.FieldByName("dhRecbto").SetAsDateTime(proc.dhRecbto);
          }
        } else {
          GravarTexto(t, "Contingencia_Valor", o.Protocolo);
          const std::size_t traco = o.Protocolo.find('-');
          if (traco != std::string::npos) {
            GravarTexto(t, "nProt", rtl::Trim(o.Protocolo.substr(0, traco)));
            rtl::TDateTime dh = 0;
            if (!rtl::TryStrToDateTime(rtl::Trim(o.Protocolo.substr(traco + 1)), dh, Brasil())) dh = 0;
            t.FieldByName("dhRecbto").SetAsDateTime(dh);
          } else {
            GravarTexto(t, "nProt", rtl::Trim(o.Protocolo));
            t.FieldByName("dhRecbto").SetAsDateTime(0);
          }
        }
        break;
      }
    }
    Inteiro(t, "QtdeItens", n->Det.Count());
  }

  std::string m = t.FieldByName("Mensagem0").AsString();
  if (!m.empty()) m += "\r\n";
  GravarTexto(t, "Mensagem0", m + o.MarcaDaguaMSG);
  GravarTexto(t, "LogoExpandido", o.ExpandeLogoMarca ? "1" : "0");
  GravarTexto(t, "Sistema", o.Sistema.empty() ? std::string(dfe::kSistemaPadrao) : o.Sistema);
  GravarTexto(t, "Usuario", o.Usuario.empty() ? "" : " - " + o.Usuario);
  GravarTexto(t, "Site", o.Site);
  GravarTexto(t, "Email", o.Email);
  GravarTexto(t, "Desconto", o.ImprimeDescPorPercentual ? "%" : "VALOR");
  GravarTexto(t, "TotalLiquido", o.ImprimeTotalLiquido ? "LÍQUIDO" : "TOTAL");
  Inteiro(t, "LinhasPorPagina", 0);
  GravarTexto(t, "ExpandirDadosAdicionaisAuto", o.ExpandirDadosAdicionaisAuto ? "S" : "N");
  GravarTexto(t, "sDisplayFormat", ",0.%.*d");
  const dfe::TCasasDecimais& casas = o.CasasDecimais();
  Inteiro(t, "iFormato", static_cast<int>(casas.Formato));
  GravarTexto(t, "Mask_qCom", casas.MaskqCom);
  GravarTexto(t, "Mask_vUnCom", casas.MaskvUnCom);
  Inteiro(t, "Casas_qCom", casas.qCom());
  Inteiro(t, "Casas_vUnCom", casas.vUnCom());
  Inteiro(t, "ImprimeDescAcrescItem", static_cast<int>(o.ImprimeDescAcrescItem));
  if (!o.Logo.empty()) {
    GravarTexto(t, "Imagem", o.Logo);
    // The setting holds a file name or the picture's own bytes.
    t.FieldByName("LogoCarregado")
        .SetAsBytes(rtl::FileExists(o.Logo) ? rtl::ReadFileBytes(o.Logo) : o.Logo);
  }
  t.Post();
}

// --- The note --------------------------------------------------------------------------------

void TRUViNFeFRClass::CarregaDadosNFe() {
  TRUViNFeDANFEFR& o = owner_;
  const nfe::TNFe& n = *NFe;
  CarregaDadosParametros();

  {  // Identificacao
    db::TMemTable& t = Tabela("Identificacao");
    t.CreateDataSet();
    t.Append();
    const nfe::TIde& ide = n.Ide;
    GravarTexto(t, "Id", dfe::ChaveSemPrefixo(n.infNFe.ID));
    Float(t, "Versao", n.infNFe.Versao);
    GravarTexto(t, "Chave", dfe::SepararChaveEmBlocos(n.infNFe.ID));
    GravarTexto(t, "cUF", std::to_string(ide.cUF));
    GravarTexto(t, "cNF", std::to_string(ide.cNF));
    GravarTexto(t, "NatOp", ide.natOp);
    GravarTexto(t, "IndPag", nfe::IndicadorPagamentoToStr(ide.indPag));
    GravarTexto(t, "Mod_", std::to_string(ide.modelo));
    GravarTexto(t, "Serie", std::to_string(ide.serie));
    GravarTexto(t, "CMunFG", std::to_string(ide.cMunFG));
    GravarTexto(t, "CDV", std::to_string(ide.cDV));
    GravarTexto(t, "VerProc", ide.verProc);
    GravarTexto(t, "TpNF", dfe::TipoNFeToStr(ide.tpNF));
    GravarTexto(t, "TpImp", dfe::TipoImpressaoToStr(ide.tpImp));
    GravarTexto(t, "TpEmis", dfe::TipoEmissaoToStr(ide.tpEmis));
    GravarTexto(t, "TpAmb", dfe::TipoAmbienteToStr(ide.tpAmb));
    GravarTexto(t, "FinNFe", nfe::FinalidadeNFeToStr(ide.finNFe));
    GravarTexto(t, "ProcEmi", dfe::ProcessoEmissaoToStr(ide.procEmi));
    GravarTexto(t, "NNF", o.FormatarNumeroDocumento ? dfe::FormatarNumeroNota(std::to_string(ide.nNF))
                                                    : std::to_string(ide.nNF));
    GravarTexto(t, "DEmi", Data(ide.dEmi));
    GravarTexto(t, "DSaiEnt", ide.dSaiEnt == 0 ? "" : Data(ide.dSaiEnt));
    if (n.infNFe.Versao != 2.00)
      GravarTexto(t, "HoraSaida", rtl::TimeOf(ide.dSaiEnt) != 0 ? Hora(ide.dSaiEnt) : "");
    else
      GravarTexto(t, "HoraSaida", ide.hSaiEnt != 0 ? Hora(ide.hSaiEnt) : "");
    if (FormatoNFCe(n)) {
      GravarTexto(t, "DEmi", DataHora(ide.dEmi));
      std::string msg;
      if (ide.tpEmis != dfe::teNormal && n.procNFe.nProt.empty())
        msg = "EMITIDA EM CONTINGÊNCIA\r\nPendente de autorização";
      if (ide.tpAmb == dfe::taHomologacao)
        msg += "\r\n\r\nEMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
      std::string url = n.infNFeSupl->urlChave;
      if (url.empty()) url = Componente(o).GetURLConsultaNFCe(ide.cUF, ide.tpAmb, n.infNFe.Versao);
      GravarTexto(t, "URL", url);
      GravarTexto(t, "MensagemFiscal", rtl::Trim(msg));
    } else {
      GravarTexto(t, "MensagemFiscal", "");
      GravarTexto(t, "URL", "");
      GravarTexto(t, "xPed", n.compra->xPed);
    }
    t.Post();
  }

  {  // Emitente
    db::TMemTable& t = Tabela("Emitente");
    t.CreateDataSet();
    t.Append();
    const nfe::TEmit& e = n.Emit;
    GravarTexto(t, "CNPJ", dfe::FormatarCNPJouCPF(e.CNPJCPF));
    GravarTexto(t, "XNome", o.ManterNomeImpresso(e.xNome, e.xFant));
    GravarTexto(t, "XFant", e.xFant);
    EnderecoFrDados(t, e.EnderEmit);
    GravarTexto(t, "IE", e.IE);
    GravarTexto(t, "IM", e.IM);
    GravarTexto(t, "IEST", e.IEST);
    GravarTexto(t, "CRT", nfe::CRTToStr(e.CRT));
    const bool simples = e.CRT == nfe::crtSimplesNacional || e.CRT == nfe::crtMEI;
    GravarTexto(t, "DESCR_CST", simples ? "CSOSN / CST" : "CST");
    std::string end = Lido(t, "XLgr") + ", " + Lido(t, "Nro");
    if (!Lido(t, "XCpl").empty()) end += ", " + Lido(t, "XCpl");
    end += " - " + Lido(t, "XBairro") + " - " + Lido(t, "XMun") + " - " + Lido(t, "UF") +
           " - CEP: " + Lido(t, "CEP") + "\r Fone: " + Lido(t, "Fone");
    if (!rtl::Trim(o.Site).empty()) end += "\r" + rtl::Trim(o.Site);
    if (!rtl::Trim(o.Email).empty()) end += "\r" + rtl::Trim(o.Email);
    GravarTexto(t, "DADOS_ENDERECO", end);
    t.Post();
  }

  {  // Destinatario
    db::TMemTable& t = Tabela("Destinatario");
    t.CreateDataSet();
    t.Append();
    const nfe::TDest& d = n.Dest;
    GravarTexto(t, "CNPJCPF", !d.idEstrangeiro.empty() ? d.idEstrangeiro : dfe::FormatarCNPJouCPF(d.CNPJCPF));
    GravarTexto(t, "IE", d.IE);
    GravarTexto(t, "XNome", d.xNome);
    EnderecoFrDados(t, d.EnderDest);
    GravarTexto(t, "Consumidor", "");
    if (FormatoNFCe(n)) {
      std::string c;
      if (!d.idEstrangeiro.empty())
        c = "ESTRANGEIRO: " + Lido(t, "CNPJCPF") + " " + Lido(t, "XNome");
      else if (Lido(t, "CNPJCPF").empty())
        c = "CONSUMIDOR NÃO IDENTIFICADO";
      else
        c = std::string(d.CNPJCPF.size() == 11 ? "CONSUMIDOR CPF: " : "CONSUMIDOR CNPJ: ") +
            Lido(t, "CNPJCPF") + " " + Lido(t, "XNome");
      if (!Lido(t, "XLgr").empty()) c += "\r" + Lido(t, "XLgr") + ", " + Lido(t, "Nro");
      if (!Lido(t, "XCpl").empty()) c += "\r" + Lido(t, "XCpl");
      if (!Lido(t, "XMun").empty())
        c += "\r" + Lido(t, "XBairro") + " - " + Lido(t, "XMun") + "/" + Lido(t, "UF");
      GravarTexto(t, "Consumidor", c);
    }
    t.Post();
  }

  CarregaDadosProdutos(n);
  CarregaDadosCalculoImposto(n);

  {  // Transportador, Veiculo, Volumes
    db::TMemTable& t = Tabela("Transportador");
    t.CreateDataSet();
    t.Append();
    bool ok = false;
    GravarTexto(t, "ModFrete", nfe::ModalidadeFreteToDescricao(n.Transp.modFrete,
                                                               nfe::DblToVersaoDF(ok, n.infNFe.Versao)));
    const nfe::TTransporta& tr = n.Transp.Transporta;
    GravarTexto(t, "CNPJCPF", dfe::FormatarCNPJouCPF(tr.CNPJCPF));
    GravarTexto(t, "XNome", tr.xNome);
    GravarTexto(t, "IE", tr.IE);
    GravarTexto(t, "XEnder", tr.xEnder);
    GravarTexto(t, "UF", tr.UF);
    GravarTexto(t, "XMun", MaiusculasSemAcento(tr.xMun));
    t.Post();

    db::TMemTable& v = Tabela("Veiculo");
    v.CreateDataSet();
    v.Append();
    GravarTexto(v, "PLACA", n.Transp.veicTransp->placa);
    GravarTexto(v, "UF", n.Transp.veicTransp->UF);
    GravarTexto(v, "RNTC", n.Transp.veicTransp->RNTC);
    v.Post();

    db::TMemTable& vol = Tabela("Volumes");
    vol.CreateDataSet();
    for (int i = 0; i < n.Transp.Vol.Count(); ++i) {
      const nfe::TVolCollectionItem& it = n.Transp.Vol.Items(i);
      vol.Append();
      Float(vol, "QVol", it.qVol);
      GravarTexto(vol, "Esp", it.esp);
      GravarTexto(vol, "Marca", it.marca);
      GravarTexto(vol, "NVol", it.nVol);
      Float(vol, "PesoL", it.pesoL.ToDouble());
      Float(vol, "PesoB", it.pesoB.ToDouble());
      vol.Post();
    }
  }

  {  // Duplicatas
    db::TMemTable& t = Tabela("Duplicatas");
    t.CreateDataSet();
    if (o.ExibeCampoDuplicata)
      for (int i = 0; i < n.Cobr.Dup.Count(); ++i) {
        const nfe::TDupCollectionItem& d = n.Cobr.Dup.Items(i);
        t.Append();
        GravarTexto(t, "ChaveNFe", n.infNFe.ID);
        GravarTexto(t, "NDup", d.nDup);
        GravarTexto(t, "DVenc", Data(d.dVenc));
        Float(t, "VDup", d.vDup.ToDouble());
        t.Post();
      }
  }

  {  // ISSQN
    db::TMemTable& t = Tabela("ISSQN");
    t.CreateDataSet();
    t.Append();
    const nfe::TISSQNtot& s = n.Total.ISSQNtot;
    Float(t, "vSERV", s.vServ.ToDouble());
    Float(t, "vBC", s.vBC.ToDouble());
    Float(t, "vISS", s.vISS.ToDouble());
    Float(t, "vDescIncond", s.vDescIncond.ToDouble());
    Float(t, "vISSRet", s.vISSRet.ToDouble());
    t.Post();
  }

  auto local = [&](const char* nome, const nfe::TLocalRetiradaEntrega& l) {
    db::TMemTable& t = Tabela(nome);
    t.CreateDataSet();
    if (l.xLgr.empty()) return;
    t.Append();
    GravarTexto(t, "CNPJ", dfe::FormatarCNPJouCPF(l.CNPJCPF));
    GravarTexto(t, "XLgr", l.xLgr);
    GravarTexto(t, "Nro", l.nro);
    GravarTexto(t, "XCpl", l.xCpl);
    GravarTexto(t, "XBairro", l.xBairro);
    GravarTexto(t, "CMun", std::to_string(l.cMun));
    GravarTexto(t, "XMun", MaiusculasSemAcento(l.xMun));
    GravarTexto(t, "UF", l.UF);
    GravarTexto(t, "XNome", l.xNome);
    GravarTexto(t, "CEP", dfe::FormatarCEP(l.CEP));
    GravarTexto(t, "XPais", l.xPais);
    GravarTexto(t, "Fone", dfe::FormatarFone(l.fone));
    GravarTexto(t, "IE", l.IE);
    t.Post();
  };
  local("LocalRetirada", n.Retirada);
  local("LocalEntrega", n.Entrega);

  {  // Fatura
    db::TMemTable& t = Tabela("Fatura");
    t.CreateDataSet();
    if (o.ExibeCampoFatura) {
      const bool v4 = n.infNFe.Versao >= 4.00;
      const nfe::TFat& f = n.Cobr.Fat;
      if (!(f.nFat.empty() && (v4 || n.Ide.indPag == nfe::ipOutras))) {
        t.Append();
        Inteiro(t, "iForma", static_cast<int>(n.Ide.indPag));
        std::string pagamento = "DADOS DA FATURA";
        if (!v4)
          pagamento = n.Ide.indPag == nfe::ipVista   ? "PAGAMENTO À VISTA"
                      : n.Ide.indPag == nfe::ipPrazo ? "PAGAMENTO A PRAZO"
                      : n.Ide.indPag == nfe::ipOutras ? "OUTROS"
                                                      : "";
        GravarTexto(t, "Pagamento", pagamento);
        if (!f.nFat.empty()) {
          GravarTexto(t, "nFat", f.nFat);
          Float(t, "vOrig", f.vOrig.ToDouble());
          Float(t, "vDesc", f.vDesc.ToDouble());
          Float(t, "vLiq", f.vLiq.ToDouble());
        }
        t.Post();
      }
    }
  }

  {  // Pagamento
    db::TMemTable& t = Tabela("Pagamento");
    t.CreateDataSet();
    if (o.ExibeCampoDePagamento == nfe::eipQuadro) {
      for (int i = 0; i < n.pag.Count(); ++i) {
        const nfe::TpagCollectionItem& p = n.pag.Items(i);
        t.Append();
        GravarTexto(t, "tPag", nfe::FormaPagamentoToDescricao(p.tPag, p.xPag));
        Float(t, "vPag", p.vPag.ToDouble());
        GravarTexto(t, "CNPJ", dfe::FormatarCNPJ(p.CNPJ));
        GravarTexto(t, "tBand", p.tBand == nfe::bcNaoInformado ? "" : nfe::BandeiraCartaoToDescricao(p.tBand));
        GravarTexto(t, "cAut", p.cAut);
        t.Post();
      }
      if (n.pag.vTroco > rtl::Currency()) {
        t.Append();
        GravarTexto(t, "tPag", "Troco R$");
        Float(t, "vPag", n.pag.vTroco.ToDouble());
        t.Post();
      }
    }
  }

  {  // InformacoesAdicionais
    db::TMemTable& t = Tabela("InformacoesAdicionais");
    t.CreateDataSet();
    t.Append();
    std::string texto;
    if (n.Ide.tpEmis == dfe::teSVCAN || n.Ide.tpEmis == dfe::teSVCRS)
      texto = rtl::Format("<b>CONTINGÊNCIA %s Entrada em contingência em: %s com justificativa: %s.</b>",
                          {n.Ide.tpEmis == dfe::teSVCAN ? "SVC-AN" : "SVC-RS",
                           DataHoraRegional(n.Ide.dhCont), n.Ide.xJust}) +
              "\r\n";
    texto += o.ManterDocreferenciados(n) + o.ManterPagamentos(n) + o.ManterSuframa(n) +
             o.ManterInfAdFisco(n) + o.ManterObsFisco(n) + o.ManterProcreferenciado(n) +
             o.ManterInfContr(n) + o.ManterInfCompl(n) + o.ManterContingencia(n);
    if (!rtl::Trim(texto).empty()) {
      texto = rtl::StringReplace(texto, o.CaractereQuebraDeLinha(), "\r\n", rtl::rfReplaceAll);
      const std::string linhas = rtl::ChangeLineBreak(texto, "\r\n") + "\r\n";
      GravarTexto(t, "OBS", linhas);
      Inteiro(t, "LinhasOBS", 1);
    } else {
      GravarTexto(t, "OBS", "");
      Inteiro(t, "LinhasOBS", 0);
    }
    GravarTexto(t, "MensagemSEFAZ", n.procNFe.xMsg);
    t.Post();
  }
}

void TRUViNFeFRClass::CarregaDadosProdutos(const nfe::TNFe& n) {
  TRUViNFeDANFEFR& o = owner_;
  db::TMemTable& par = Tabela("Parametros");
  if (!par.Active()) CarregaDadosParametros();
  par.First();
  db::TMemTable& t = Tabela("DadosProdutos");
  t.CreateDataSet();
  const std::string brk = o.CaractereQuebraDeLinha();
  for (int i = 0; i < n.Det.Count(); ++i) {
    const nfe::TDetCollectionItem& det = n.Det.Items(i);
    const nfe::TProd& p = det.Prod;
    const nfe::TICMS& icms = det.Imposto.ICMS;
    t.Append();
    GravarTexto(t, "ChaveNFe", n.infNFe.ID);
    GravarTexto(t, "CProd", o.ManterCodigo(p.cEAN, p.cProd));
    GravarTexto(t, "cEAN", p.cEAN);
    GravarTexto(t, "XProd", rtl::StringReplace(p.xProd, brk, "\r", rtl::rfReplaceAll));
    GravarTexto(t, "VProd", o.ManterVprod(p.vProd.ToDouble(), p.vDesc.ToDouble()));
    GravarTexto(t, "VTotTrib", o.ManterdvTotTrib(det.Imposto.vTotTrib.ToDouble()));
    GravarTexto(t, "infAdProd", o.ManterinfAdProd(n, i));
    GravarTexto(t, "DescricaoProduto", o.ManterXProd(n, i));
    GravarTexto(t, "NCM", p.NCM);
    GravarTexto(t, "EXTIPI", p.EXTIPI);
    GravarTexto(t, "genero", "");
    GravarTexto(t, "CFOP", p.CFOP);
    GravarTexto(t, "UCom", p.uCom);
    GravarTexto(t, "cEANTrib", p.cEANTrib);
    GravarTexto(t, "UTrib", p.uTrib);
    GravarTexto(t, "xPed", p.xPed);
    GravarTexto(t, "nItemPed", p.nItemPed);
    Float(t, "QCom", p.qCom.ToDouble());
    Float(t, "VUnCom", p.vUnCom);
    Float(t, "QTrib", p.qTrib.ToDouble());
    Float(t, "vUnTrib", p.vUnTrib);
    GravarTexto(t, "vFrete", Moeda(p.vFrete));
    GravarTexto(t, "vSeg", Moeda(p.vSeg));
    GravarTexto(t, "vOutro", Moeda(p.vOutro));
    const bool ambas = o.ImprimeValor == nfe::iuComercialETributavel && p.uCom != p.uTrib;
    if (o.ImprimeValor == nfe::iuTributavel) {
      GravarTexto(t, "Unidade", p.uTrib);
      GravarTexto(t, "Quantidade", o.FormatarQuantidade(p.qTrib.ToDouble(), true));
      GravarTexto(t, "ValorUnitario", o.FormatarValorUnitario(p.vUnTrib));
    } else if (ambas) {
      GravarTexto(t, "Unidade", o.ManterUnidades(p.uCom, p.uTrib));
      GravarTexto(t, "Quantidade", o.ManterQuantidades(p.qCom.ToDouble(), p.qTrib.ToDouble()));
      GravarTexto(t, "ValorUnitario", o.ManterValoresUnitarios(p.vUnCom, p.vUnTrib));
    } else {
      GravarTexto(t, "Unidade", p.uCom);
      GravarTexto(t, "Quantidade", o.FormatarQuantidade(p.qCom.ToDouble(), true));
      GravarTexto(t, "ValorUnitario", o.FormatarValorUnitario(p.vUnCom));
    }
    GravarTexto(t, "vDesc", Moeda(o.ManterVDesc(p.vDesc.ToDouble(), p.vUnCom, p.qCom.ToDouble())));
    GravarTexto(t, "ORIGEM", dfe::OrigemMercadoriaToStr(icms.orig));
    GravarTexto(t, "CST", o.ManterCst(n.Emit.CRT, icms.CSOSN, icms.CST));
    GravarTexto(t, "vBC", Moeda(icms.vBC));
    GravarTexto(t, "pICMS", Moeda(icms.pICMS));
    GravarTexto(t, "vICMS", Moeda(icms.vICMS));
    GravarTexto(t, "vBcST", Moeda(icms.vBCST));
    GravarTexto(t, "pMVAST", Moeda(icms.pMVAST));
    GravarTexto(t, "pICMSST", Moeda(icms.pICMSST));
    GravarTexto(t, "vICMSST", Moeda(icms.vICMSST));
    GravarTexto(t, "vIPI", Moeda(det.Imposto.IPI->vIPI));
    GravarTexto(t, "pIPI", Moeda(det.Imposto.IPI->pIPI));
    GravarTexto(t, "vIPIDevol", Moeda(det.vIPIDevol));
    GravarTexto(t, "vISSQN", Moeda(det.Imposto.ISSQN->vISSQN));
    GravarTexto(t, "vBcISSQN", Moeda(det.Imposto.ISSQN->vBC));
    GravarTexto(t, "ValorDescontos", Moeda(o.CalcularValorDescontoItem(n, i)));
    GravarTexto(t, "ValorLiquido", Moeda(o.CalcularValorLiquidoItem(n, i)));
    GravarTexto(t, "ValorAcrescimos", Moeda(p.vOutro + p.vFrete + p.vSeg));
    t.Post();
  }
}

void TRUViNFeFRClass::CarregaDadosCalculoImposto(const nfe::TNFe& n) {
  TRUViNFeDANFEFR& o = owner_;
  db::TMemTable& t = Tabela("CalculoImposto");
  t.CreateDataSet();
  t.Append();
  const nfe::TICMSTot& i = n.Total.ICMSTot;
  const std::pair<const char*, rtl::Currency> valores[] = {
      {"VBC", i.vBC},     {"VICMS", i.vICMS},     {"VBCST", i.vBCST},     {"VST", i.vST},
      {"VProd", i.vProd}, {"VFrete", i.vFrete},   {"VSeg", i.vSeg},       {"VDesc", i.vDesc},
      {"vICMSDeson", i.vICMSDeson}, {"VII", i.vII}, {"VIPI", i.vIPI},     {"VPIS", i.vPIS},
      {"VCOFINS", i.vCOFINS}, {"VOutro", i.vOutro}, {"VNF", i.vNF},       {"ValorApagar", i.vNF},
      {"VFCP", i.vFCP},   {"VFCPST", i.vFCPST},   {"VFCPSTRet", i.vFCPSTRet},
      {"VIPIDevol", i.vIPIDevol}};
  for (const auto& [campo, valor] : valores) Float(t, campo, valor.ToDouble());
  if (o.ImprimeTributos == trbNormal || FormatoNFCe(n)) Float(t, "VTotTrib", i.vTotTrib.ToDouble());
  Float(t, "VTribPerc", o.ManterVTribPerc(i.vTotTrib.ToDouble(), i.vProd.ToDouble(), i.vNF.ToDouble()));
  if (!o.FonteTributos.empty()) GravarTexto(t, "VTribFonte", "(Fonte: " + o.FonteTributos + ")");
  if (!o.ChaveTributos.empty()) GravarTexto(t, "VTribChave", "(Chave: " + o.ChaveTributos + ")");
  Float(t, "VTribFed", o.vTribFed.ToDouble());
  Float(t, "VTribEst", o.vTribEst.ToDouble());
  Float(t, "VTribMun", o.vTribMun.ToDouble());
  Float(t, "vTroco", n.pag.vTroco.ToDouble());
  Float(t, "vTotPago", (n.pag.vTroco + i.vNF).ToDouble());
  auto quatro = [](double v) { return std::round(v * 10000) / 10000; };
  Float(t, "vNFTot", quatro(n.Total.vNFTot));
  Float(t, "vCBS", quatro(n.Total.IBSCBSTot->gCBS.vCBS));
  Float(t, "vIBS", quatro(n.Total.IBSCBSTot->gIBS.vIBS));
  Float(t, "vIS", quatro(n.Total.ISTot.vIS));
  t.Post();
}

// --- Events and voidings -----------------------------------------------------------------------

void TRUViNFeFRClass::CarregaDadosEventos() {
  TRUViNFeDANFEFR& o = owner_;
  db::TMemTable& t = Tabela("Eventos");
  DefinirCampos(t, kEventos, kEventosQuantidade);
  t.Append();
  const nfe::TInfEventoCollectionItem& item = Evento->Evento().Items(o.FIndexImpressaoEventosIndividual - 1);
  const nfe::TInfEvento& e = item.InfEvento;
  const nfe::TRetInfEvento& r = item.RetInfEvento;
  GravarTexto(t, "DescricaoTipoEvento", nfe::TInfEvento::DescricaoTipoEvento(e.tpEvento));
  GravarTexto(t, "Modelo", rtl::Copy(e.chNFe, 21, 2));
  GravarTexto(t, "Serie", rtl::Copy(e.chNFe, 23, 3));
  GravarTexto(t, "Numero", rtl::Copy(e.chNFe, 26, 9));
  GravarTexto(t, "MesAno", rtl::Copy(e.chNFe, 5, 2) + "/" + rtl::Copy(e.chNFe, 3, 2));
  GravarTexto(t, "Barras", e.chNFe);
  GravarTexto(t, "ChaveAcesso", dfe::SepararChaveEmBlocos(e.chNFe));
  Inteiro(t, "cOrgao", e.cOrgao());
  GravarTexto(t, "tpAmb", e.tpAmb == dfe::taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL");
  t.FieldByName("dhEvento").SetAsDateTime(e.dhEvento);
  Inteiro(t, "nSeqEvento", e.nSeqEvento);
  GravarTexto(t, "versaoEvento", e.versaoEvento);
  GravarTexto(t, "TipoEvento", e.TipoEvento());
  GravarTexto(t, "DescEvento", e.DescEvento());
  Inteiro(t, "cStat", r.cStat);
  GravarTexto(t, "xMotivo", r.xMotivo);
  GravarTexto(t, "nProt", r.nProt);
  t.FieldByName("dhRegEvento").SetAsDateTime(r.dhRegEvento);
  const nfe::TDetEvento& det = e.detEvento;
  if (e.tpEvento == dfe::teCCe || e.tpEvento == dfe::teAtorInteressadoNFe) {
    const std::string brk = o.CaractereQuebraDeLinha();
    std::string cond = rtl::StringReplace(det.xCondUso(), "com: I", "com:\r I", rtl::rfReplaceAll);
    cond = rtl::StringReplace(cond, brk, brk + "\r", rtl::rfReplaceAll);
    t.FieldByName("xCondUso").SetAsBytes(cond);
    t.FieldByName("xCorrecao").SetAsBytes(rtl::StringReplace(det.xCorrecao, brk, "\r", rtl::rfReplaceAll));
    if (e.tpEvento == dfe::teAtorInteressadoNFe) {
      const std::string doc = det.autXML.Items(0).CNPJCPF;
      std::string just = (!doc.empty() && doc.size() < 14 ? "CPF: " : "CNPJ: ") + doc;
      if (det.tpAutorizacao != nfe::taNaoInformar)
        just += " - Tipo Autorização: " + nfe::AutorizacaoToStr(det.tpAutorizacao);
      t.FieldByName("xJust").SetAsBytes(just);
    }
  } else {
    t.FieldByName("xJust").SetAsBytes(e.tpEvento == dfe::teInsucessoEntregaNFe ? det.xJustMotivo : det.xJust);
  }
  t.Post();
}

void TRUViNFeFRClass::CarregaDadosInutilizacao() {
  // A voiding belongs to no note: the parameters that depend on one stay empty.
  const nfe::TNFe* nota = NFe;
  NFe = nullptr;
  struct TRestaura {
    const nfe::TNFe*& n;
    const nfe::TNFe* v;
    ~TRestaura() { n = v; }
  } restaura{NFe, nota};
  CarregaDadosParametros();
  db::TMemTable& t = Tabela("Inutilizacao");
  DefinirCampos(t, kInutilizacao, kInutilizacaoQuantidade);
  t.Append();
  const nfe::TRetInutNFe& i = *Inutilizacao;
  GravarTexto(t, "ID", dfe::ChaveSemPrefixo(i.Id));
  GravarTexto(t, "CNPJ", dfe::FormatarCNPJ(i.CNPJ));
  GravarTexto(t, "nProt", i.nProt);
  GravarTexto(t, "xJust", i.xJust);
  GravarTexto(t, "versao", i.versao);
  GravarTexto(t, "verAplic", i.verAplic);
  GravarTexto(t, "xMotivo", i.xMotivo);
  Inteiro(t, "Modelo", i.Modelo);
  Inteiro(t, "Serie", i.Serie);
  Inteiro(t, "Ano", i.ano);
  Inteiro(t, "nNFIni", i.nNFIni);
  Inteiro(t, "nNFFin", i.nNFFin);
  Inteiro(t, "cStat", i.cStat);
  t.FieldByName("dhRecbto").SetAsDateTime(i.dhRecbto);
  GravarTexto(t, "cUF", i.cUF == 53 || i.cUF == 90 || i.cUF == 91 ? "DF" : dfe::CodigoUFToUF(i.cUF));
  GravarTexto(t, "TpAmb", i.tpAmb == dfe::taProducao ? "PRODUÇÃO" : "HOMOLOGAÇÃO - SEM VALOR FISCAL");
  t.Post();
}

}  // namespace printing
