#include "boleto/bancos/banco_bs2.h"

#include "boleto/banco_class_internal.h"
#include "boleto/bancos/banco_inter.h"
#include "boleto/boleto.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Header (type 0), CNAB 400 — BS2's remittance layout.
constexpr TCampoCnab kHeaderBS2400[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e do serviço"},
    {12, 26, 'X', "Literal de serviço"},
    {27, 40, 'X', "CNPJ/CPF do beneficiário"},
    {41, 46, 'X', "Brancos"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 102, '9', "Data de gravação"},
    {103, 111, '9', "Zeros"},
    {112, 119, '9', "Zeros"},
    {120, 122, '9', "Densidade de gravação"},
    {123, 286, 'X', "Brancos"},
    {287, 289, '9', "Versão do layout"},
    {290, 389, 'X', "Brancos"},
    {390, 394, '9', "Número sequencial da remessa"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Detail (type 1), CNAB 400 — same layout.
constexpr TCampoCnab kDetalheBS2400[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 11, '9', "Zeros"},
    {12, 16, 'X', "Brancos"},
    {17, 17, '9', "Tipo de inscrição do sacador/avalista"},
    {18, 31, '9', "Número de inscrição do sacador/avalista"},
    {32, 34, 'X', "Brancos"},
    {35, 59, 'X', "Número de controle do participante"},
    {60, 70, '9', "Nosso número e dígito"},
    {71, 80, '9', "Código do beneficiário"},
    {81, 90, 'X', "Brancos"},
    {91, 91, '9', "Código da multa"},
    {92, 103, '9', "Valor da multa"},
    {104, 107, '9', "Percentual da multa"},
    {108, 109, '9', "Carteira"},
    {110, 111, '9', "Identificação da ocorrência"},
    {112, 121, 'X', "Seu número"},
    {122, 129, '9', "Data de vencimento"},
    {130, 142, '9', "Valor do título"},
    {143, 147, 'X', "Brancos"},
    {148, 148, 'X', "Emissão do boleto"},
    {149, 149, '9', "Espécie do título"},
    {150, 150, 'X', "Aceite"},
    {151, 158, '9', "Data de emissão"},
    {159, 160, 'X', "Brancos"},
    {161, 161, '9', "Zero"},
    {162, 173, '9', "Valor de mora"},
    {174, 181, '9', "Data limite do desconto"},
    {182, 194, '9', "Valor do desconto"},
    {195, 205, 'X', "Percentual da multa (versão 1)"},
    {206, 218, 'X', "Data limite de pagamento (versão 1) ou valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do pagador"},
    {221, 234, '9', "Número de inscrição do pagador"},
    {235, 274, 'X', "Nome do pagador"},
    {275, 314, 'X', "Endereço do pagador"},
    {315, 326, 'X', "Bairro do pagador"},
    {327, 334, 'X', "CEP do pagador"},
    {335, 349, 'X', "Cidade do pagador"},
    {350, 351, 'X', "UF do pagador"},
    {352, 391, 'X', "Sacador/avalista ou mensagem"},
    {392, 393, '9', "Zeros"},
    {394, 394, '9', "Zero"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Detail (type 2, e-mail and NF-e), CNAB 400 — same layout.
constexpr TCampoCnab kDetalhe2BS2400[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 121, 'X', "E-mail do pagador"},
    {122, 350, 'X', "Brancos"},
    {351, 394, '9', "Chave da NF-e"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TRegistroCnab kRegistrosBS2[] = {
    {"Header", 400, Marca400('0'), kHeaderBS2400},
    {"Detalhe", 400, Marca400('1'), kDetalheBS2400},
    {"Detalhe de e-mail e NF-e", 400, Marca400('2'), kDetalhe2BS2400},
    {"Trailer", 400, Marca400('9'), kTrailerConvenio400},  // the generic trailer the base writes
};

constexpr TDadosBanco kDadosBS2{
    .Nome = "Banco Bs2",
    .Numero = 218,
    .Digito = 6,
    .TamanhoMaximoNossoNum = 11,
    .TamanhoAgencia = 4,
    .TamanhoConta = 8,
    .TamanhoCarteira = 2,
    .LayoutVersaoArquivo = 1,
    .CodigosMoraAceitos = "012",
    .Ocorrencias = &kOcorrenciasBS2,
    .MovimentosLidos = &kMovimentosLidosInter,
};

}  // namespace

TRUViBancoBS2::TRUViBancoBS2(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosBS2) {}

std::string TRUViBancoBS2::GetLocalPagamento() { return "Pagável em qualquer banco, mesmo após vencimento"; }

std::string TRUViBancoBS2::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  const int resto = RestoModulo11(titulo.NossoNumero(), false);
  if (resto > 1) return std::to_string(11 - resto);
  return fpLayoutVersaoArquivo < 6 ? "1" : "0";
}

std::string TRUViBancoBS2::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return rtl::Copy(titulo.NossoNumero(), 2, 10) + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoBS2::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  return "001" + ZerosEsquerda(Cedente().CodigoCedente, 10) + MontarCampoNossoNumero(titulo) + "8";
}

std::string TRUViBancoBS2::MontarCampoCodigoCedente(TRUViTitulo&) {
  return Cedente().Agencia() + "/" + Cedente().CodigoCedente;
}

std::string TRUViBancoBS2::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  return MotivoRejeicaoInter(tipo, codMotivo);
}

std::string TRUViBancoBS2::GerarRegistroHeader240(int) {
  throw rtl::Exception("Não permitido para o layout deste banco.");
}
void TRUViBancoBS2::LerRetorno240(const TLinhasRetorno&) {
  throw rtl::Exception("Não permitido para o layout deste banco.");
}

std::span<const TRegistroCnab> TRUViBancoBS2::RegistrosCnab() const { return kRegistrosBS2; }

std::string TRUViBancoBS2::EspecieDocToCod(const std::string& especie) {
  const std::string e = rtl::UpperCase(especie);
  return e == "DM" ? "0" : e == "DS" ? "6" : "9";
}

std::string TRUViBancoBS2::CodToEspecieDoc(const std::string& codigo) {
  const int c = rtl::StrToIntDef(codigo, 0);
  return c == 0 ? "DM" : c == 1 ? "DS" : "OUT";
}

void TRUViBancoBS2::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  fNumeroRemessa = numeroRemessa;
  const TRUViCedente& c = Cedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosBS2[0],
      {"01REMESSA01", "COBRANCA", Documento(c.CNPJCPF()), "", c.NomeCedente, std::to_string(fpNumero), "BS2",
       DataCnab(Agora(), "ddmmyyyy"), "0", "0", fpDensidadeGravacao.empty() ? "0" : fpDensidadeGravacao, "",
       std::to_string(fpLayoutVersaoArquivo), "", std::to_string(numeroRemessa), "000001"})));
}

void TRUViBancoBS2::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const TRUViSacadoAvalista& a = s.SacadoAvalista;
  const std::string ocorrencia =
      MovimentoDoTitulo(titulo, titulo.OcorrenciaOriginal.Tipo == toRemessaBaixar ? "09" : "01", fpNome);
  const std::string tipoAvalista = a.CNPJCPF.empty() ? "0" : a.Pessoa == pFisica ? "1" : "2";
  const std::string tipoSacado = s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "99";
  const bool desconto = titulo.ValorDesconto > rtl::Currency(0);
  const std::string carteira = rtl::Trim(titulo.Carteira());
  const std::string percentualMulta = std::to_string(rtl::Round(static_cast<long double>(titulo.PercentualMulta) * 100));
  const bool versao1 = fpLayoutVersaoArquivo <= 1;
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosBS2[1],
      {"1", "0", "", tipoAvalista, Documento(a.CNPJCPF), "", titulo.SeuNumero, MontarCampoNossoNumero(titulo),
       c.CodigoCedente, "", titulo.MultaValorFixo ? "1" : "2", titulo.MultaValorFixo ? Centavos(titulo.PercentualMulta) : "0",
       titulo.MultaValorFixo ? "0" : percentualMulta, carteira, ocorrencia, titulo.NumeroDocumento,
       DataCnab(titulo.Vencimento(), "ddmmyyyy"), Centavos(titulo.ValorDocumento()), "",
       versao1 ? "0" : c.ResponEmissao == tbCliEmite ? "N" : "M", EspecieDocToCod(titulo.EspecieDoc),
       titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyyyy"), "", "0",
       Centavos(titulo.ValorMoraJuros), desconto ? DataCnab(titulo.DataDesconto, "ddmmyyyy") : "0",
       Centavos(titulo.ValorDesconto), versao1 ? ZerosEsquerda(percentualMulta, 11) : "",
       versao1 ? DataCnab(titulo.DataLimitePagto, "ddmmyyyy") + "00000"
               : ZerosEsquerda(Centavos(titulo.ValorAbatimento), 13),
       tipoSacado, Documento(s.CNPJCPF), rtl::RemoveAccents(s.NomeSacado), rtl::RemoveAccents(s.Logradouro),
       rtl::RemoveAccents(s.Bairro), rtl::OnlyNumber(s.CEP), rtl::RemoveAccents(s.Cidade), rtl::RemoveAccents(s.UF),
       rtl::RemoveAccents(s.NomeSacado), "0", "0", std::to_string(remessa.Count() + 1)})));
  if (carteira != "41") return;
  const std::string chave = titulo.ListaDadosNFe.Count() > 0 ? titulo.ListaDadosNFe.Items(0).ChaveNFe : "0";
  remessa.Add(rtl::UpperCase(
      MontarRegistro(kRegistrosBS2[2], {"2", s.Email, "", chave, std::to_string(remessa.Count() + 1)})));
}

void TRUViBancoBS2::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 4);
  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    // The issuer code the remittance wrote at 71-80 comes back there: another code is another
    // issuer's file. The issuer's own agency stands in for the file's, which has none.
    ValidarDadosRetorno(rtl::OnlyNumber(Cedente().Agencia()), TextoTrim(linha, 71, 80), true);
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = TextoTrim(linha, 120, 129);
    t.NumeroDocumento = t.SeuNumero;
    t.SetNossoNumero(Texto(linha, 60, 70));
    t.SetCarteira(Texto(linha, 108, 109));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 110, 111)));
    t.EspecieDoc = CodToEspecieDoc(Texto(linha, 175, 175));
    t.SetValorDocumento(Valor(linha, 154, 166));
    t.ValorRecebido = Valor(linha, 253, 265);
    t.DataOcorrencia = Data(retorno, linha, 112, 114, 116, 4);
    if (Inteiro(linha, 146, 153) != 0) t.SetVencimento(Data(retorno, linha, 146, 148, 150, 4));
    if (Inteiro(linha, 81, 88) != 0) t.DataCredito = Data(retorno, linha, 81, 83, 85, 4);
  }
}

std::string TRUViBancoBS2::CalcularNomeArquivoRemessa() {
  const TRUViBoleto& boleto = Boleto();
  if (!rtl::Trim(boleto.NomeArqRemessa).empty()) return CaminhoArquivo(boleto.DirArqRemessa, boleto.NomeArqRemessa);
  const std::string base = "BS2_REM_" + rtl::FormatDateTime("ddmmyyyy", Agora()) + "_";
  for (int n = 0; n <= 99; ++n) {
    const std::string nome = CaminhoArquivo(boleto.DirArqRemessa, base + rtl::IntToStrZero(n, 2) + ".rem");
    if (!rtl::FileExists(nome)) return nome;
  }
  // A third digit is no name of the bank's; another file would overwrite one of the day's.
  throw ERUViBoleto("Os arquivos de remessa " + base + "00.rem a " + base +
                    "99.rem já existem: informe NomeArqRemessa para gerar outro");
}

}  // namespace boleto
