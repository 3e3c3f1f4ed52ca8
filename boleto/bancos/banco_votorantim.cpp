#include "boleto/bancos/banco_votorantim.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Return occurrences (columns 101-102): 18 and 24 read as one kind, written "24"; the kind of the
// instruction is written "18" but never read.
constexpr TOcorrenciaBanco kOcorrenciasVotorantim[] = {
    Ocorrencia(2, toRetornoRegistroConfirmado, "02-ENTRADA CONFIRMADA"),
    Ocorrencia(3, toRetornoRegistroRecusado, "03-ENTRADA REJEITADA"),
    Ocorrencia(6, toRetornoLiquidado, "06-LIQUIDAÇÃO NORMAL"),
    Ocorrencia(7, toRetornoLiquidadoParcialmente, "07-LIQUIDAÇÃO PARCIAL"),
    Ocorrencia(8, toRetornoLiquidadoEmCartorio, "08-LIQUIDAÇÃO EM CARTÓRIO"),
    Ocorrencia(9, toRetornoBaixaAutomatica, "09-BAIXA SIMPLES"),
    Ocorrencia(12, toRetornoAbatimentoConcedido, "12-ABATIMENTO CONCEDIDO"),
    Ocorrencia(14, toRetornoVencimentoAlterado, "14-VENCIMENTO ALTERADO"),
    Ocorrencia(16, toRetornoInstrucaoRejeitada, "16-INSTRUÇÕES REJEITADAS"),
    {18, toRetornoConfAlteracaoDiasBaixaAutomatica, toRetornoConfInstrucaoAlteracaoDiasBaixaAutomatica,
     "18-CONFIRMAÇÃO DA INSTRUÇÃO DE ALTERAÇÃO DE DIAS PARA BAIXA AUTOMATICA"},
    Ocorrencia(19, toRetornoConfInstrucaoProtesto, "19-CONFIRMAÇÃO DA INSTRUÇÃO DE PROTESTO"),
    Ocorrencia(20, toRetornoConfInstrucaoSustacaoProtesto, "20-CONFIRMAÇÃO DA INSTRUÇÃO DE SUSTAÇÃO DE PROTESTO"),
    Ocorrencia(21, toRetornoConfInstrucaoNaoProtestar, "21-CONFIRMAÇÃO DA INSTRUÇÃO DE NÃO PROTESTAR"),
    Ocorrencia(22, toRetornoConfInstrucaoNaoBaixarAutomaticamente, "22-CONFIRMAÇÃO DA INSTRUÇÃO DE NÃO BAIXAR AUTOMATICAMENTE"),
    Ocorrencia(23, toRetornoEncaminhadoACartorio, "23-PROTESTO ENVIADO A CARTÓRIO"),
    Ocorrencia(24, toRetornoConfAlteracaoDiasBaixaAutomatica, "24-CONFIRMAÇÃO DE ALTERAÇÃO DE DIAS PARA BAIXA AUTOMATICA"),
    Ocorrencia(25, toRetornoConfirmacaoCancelamentoBaixaAutomatica, "25-CONFIRMAÇÃO DE CANCELAMENTO DE BAIXA AUTOMATICA"),
    Ocorrencia(26, toRetornoConfirmacaoAlteracaoValorNominal, "26-CONFIRMAÇÃO DE ALTERAÇÃO DO VALOR NOMINAL"),
    Ocorrencia(27, toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual, "27-CONFIRMAÇÃO DE ALTERAÇÃO DE VALOR/PERCENTUAL MINIMO"),
    Ocorrencia(28, toRetornoConfirmacaoAlteracaoValorMaximoOuPercentual, "28-CONFIRMAÇÃO DE ALTERAÇÃO DE VALOR/PERCENTUAL MAXIMO"),
    Ocorrencia(29, toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo, "29-CONFIRMAÇÃO DE ALTERAÇÃO DE VALOR/PERCENTUAL MÍNIMO E MAXIMO"),
    Ocorrencia(32, toRetornoBaixaPorProtesto, "32-BAIXA POR TER SIDO PROTESTADO"),
    Ocorrencia(33, toRetornoConfirmacaoProtesto, "33-CONFIRMAÇÃO DE PROTESTO"),
    Ocorrencia(34, toRetornoConfirmacaoSustacao, "34-CONFIRMAÇÃO DE SUSTAÇÃO"),
    Ocorrencia(35, toRetornoProtestoSustadoJudicialmente, "35-PROTESTO SUSTADO JUDICIALMENTE"),
    Ocorrencia(47, toRetornoTransferenciaCarteira, "47-TRANSFERÊNCIA DE CARTEIRA"),
    Ocorrencia(48, toRetornoAlteracaoPercentualMinimoMaximo, "48-ALTERAÇÃO DE PERCENTUAL MÍNIMO/ MÁXIMO"),
    Ocorrencia(49, toRetornoAlteracaoPercentualMinimo, "49-ALTERAÇÃO DE PERCENTUAL MÍNIMO"),
    Ocorrencia(50, toRetornoAlteracaoPercentualMaximo, "50-ALTERAÇÃO DE PERCENTUAL MÁXIMO"),
    Ocorrencia(51, toRetornoAlteracaoQuantidadeParcela, "51-ALTERAÇÃO DA QUANTIDADE DE PARCELAS"),
};
constexpr TTabelaOcorrencias kTabelaOcorrenciasVotorantim{
    .Comum = kOcorrenciasVotorantim,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

// The movement codes the detail writes (columns 76-77) and those read back, which differ.
constexpr TOcorrenciaBanco kMovimentosEscritosVotorantim[] = {
    SoEscrita(2, toRemessaBaixar),
    SoEscrita(4, toRemessaConcederAbatimento),
    SoEscrita(6, toRemessaProrrogarVencimento),
    SoEscrita(7, toRemessaAlteracaoValorNominal),
    SoEscrita(8, toRemessaAlterarVencimento),
    SoEscrita(9, toRemessaNaoBaixarAutomaticamente),
    SoEscrita(10, toRemessaNaoProtestar),
    SoEscrita(11, toRemessaAlterarNumeroDiasProtesto),
    SoEscrita(12, toRemessaAlteracaoPercentualParaMinimo),
    SoEscrita(13, toRemessaAlteracaoPercentualParaMaximo),
    SoEscrita(14, toRemessaAlteracaoPercentualParaMinimoMaximo),
    SoEscrita(15, toRemessaAlteracaoQuantidadeParcela),
    SoEscrita(18, toRemessaSustarProtesto),
    SoEscrita(36, toRemessaProtestarUrgente),
    SoEscrita(48, toRemessaRegistrarDireta),
};
constexpr TOcorrenciaBanco kMovimentosLidosVotorantim[] = {
    SoLeitura(2, toRemessaBaixar),
    SoLeitura(4, toRemessaConcederAbatimento),
    SoLeitura(6, toRemessaAlterarVencimento),
    SoLeitura(7, toRemessaAlterarExclusivoCliente),
    SoLeitura(8, toRemessaAlterarVencimento),
    SoLeitura(9, toRemessaCancelarInstrucaoProtestoBaixa),
    SoLeitura(10, toRemessaNaoProtestar),
    SoLeitura(11, toRemessaAlterarNumeroDiasBaixa),
    SoLeitura(12, toRemessaAlterarValorMinimo),
    SoLeitura(13, toRemessaAlterarValorMaximo),
    SoLeitura(14, toRemessaAlterarValorMinimoMaximo),
    SoLeitura(15, toRemessaAlteracaoQuantidadeParcela),
    SoLeitura(18, toRemessaCancelarInstrucaoProtestoBaixa),
    SoLeitura(36, toRemessaProtestarUrgente),
    SoLeitura(48, toRemessaRegistrarDireta),
};
constexpr TTabelaOcorrencias kTabelaMovimentosEscritosVotorantim{
    .Comum = kMovimentosEscritosVotorantim,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};
constexpr TTabelaOcorrencias kTabelaMovimentosLidosVotorantim{
    .Comum = kMovimentosLidosVotorantim,
    .TipoNaoListado = toRemessaRegistrar,
    .CodigoNaoListado = "01",
};

constexpr TDadosBanco kDadosVotorantim{
    .Nome = "Banco Votorantim",
    .Numero = 655,
    .Digito = 6,
    .TamanhoMaximoNossoNum = 10,
    .TamanhoAgencia = 5,
    .TamanhoConta = 10,
    .TamanhoCarteira = 3,
    .LayoutVersaoArquivo = 87,
    .LayoutVersaoLote = 45,
    .Ocorrencias = &kTabelaOcorrenciasVotorantim,
    .MovimentosLidos = &kTabelaMovimentosLidosVotorantim,
    .MovimentosEscritos = &kTabelaMovimentosEscritosVotorantim,
};

constexpr TMotivo kMotivosRegistroRecusadoVotorantim[] = {
    {1, "001-VALOR DO ABATIMENTO INVÁLIDO"},
    {2, "002-AGENCIA ENCARREGADA DA COBRANCA EM BRANCO OU INVÁLIDO"},
    {3, "003-BAIRRO DO SACADO EM BRANCO OU INVÁLIDO"},
    {4, "004-CARTEIRA INVÁLIDA"},
    {5, "005-CEP NÃO NUMÉRICO OU INVALIDO"},
    {6, "006-CIDADE DO SACADO EM BRANCO OU INVÁLIDO"},
    {7, "007-INAPTO CNPJ DO CEDENTE INAPTO"},
    {8, "008-CNPJ/CPF DO SACADO NÃO NUMÉRICO OU IGUAL A ZEROS"},
    {9, "009-MENSAGEM DE COBRANÇA EM BRANCO OU INVÁLIDA PARA REGISTRO DO TIPO 7"},
    {10, "010-DATA DE EMISSÃO DE TITULO EM BRANCO OU INVÁLIDO"},
    {11, "011-DATA DE MORA EM BRANCO OU INVÁLIDO"},
    {12, "012-DATA DE MULTA INVALIDA/INFERIOR AO VENCIMENTO DO TÍTULO"},
    {13, "013-INVALIDA/FORA DE PRAZO DE OPERAÇÃO (MÍNIMO OU MÁXIMO)"},
    {14, "014-DATA LIMITE PARA CONCESSÃO DE DESCONTO INVÁLIDO"},
    {15, "015-SIGLA DO ESTADO INVÁLIDA"},
    {16, "016-CEP INCOMPATÍVEL COM A SIGLA DO ESTADO"},
    {17, "017-IDENTIFICA A ESPECIE DO TITULO EM BRANCO OU INVÁLIDO"},
    {18, "018-IDENTIFICAÇÃO DO TIPO INSCRIÇÃO DO SACADO EM BRANCO OU INVÁLIDO"},
    {19, "019-INSTRUÇÃO DE COBRANCA INVÁLIDA"},
    {20, "020-JUROS DE MORA MAIOR QUE O PERMITIDO"},
    {21, "021-LOGRADOURO NÃO INFORMADO OU DESLOCADO"},
    {22, "022-NOME DO SACADO NÃO INFORMADO OU DESLOCADO"},
    {23, "023-NOSSO NÚMERO JÁ REGISTRADO OU INVÁLIDO"},
    {24, "024-NUMERO DA INSCRIÇÃO DO SACADO EM BRANCO OU INVÁLIDO"},
    {25, "025-NUMERO DE INSCRIÇÃO DA EMPRESA EM BRANCO OU INVÁLIDO"},
    {26, "026-OCORRÊNCIA INVÁLIDA"},
    {27, "027-PRAZO PARA PROTESTO EM BRANCO OU INVÁLIDO"},
    {28, "028-NOME NÃO INFORMADO OU DESLOCADO (BANCOS CORRESPONDENTES)"},
    {29, "029-SEU NUMERO EM BRANCO"},
    {30, "030-VALOR DE MULTA INVÁLIDO OU MAIOR QUE O PERMITIDO"},
    {31, "031-VALOR DE MORA POR DIA DE ATRASO EM BRANCO OU INVÁLIDO"},
    {32, "032-VALOR DO ABATIMENTO A SER CONCEDIDO INVÁLIDO"},
    {33, "033-VALOR DE DESCONTO A SER CONCEDIDO INVÁLIDO"},
    {34, "034-VALOR DO ABATIMENTO A SER CONCEDIDO INVÁLIDO"},
    {35, "035-VALOR NOMINAL DO TITULO EM BRANCO OU INVÁLIDO"},
    {36, "036-VALOR DE ABATIMENTO INVÁLIDO"},
    {37, "037-VALOR NOMINAL INVÁLIDO"},
    {38, "038-DATA DE PRORROGAÇÃO INVÁLIDA"},
    {39, "039-DATA DE VENCIMENTO MENOR QUE A DATA ATUAL OU INVÁLIDA"},
    {40, "040-VALOR MINIMO INVÁLIDO"},
    {41, "041-VALOR MAXIMO INVÁLIDO"},
    {42, "042-VALOR MINIMO E/O MAXIMO INVÁLIDO(S)"},
    {43, "043-TITULO JÁ BAIXADO, LIQUIDADO, COM INSTRUÇÃO DE PROTESTO OU RECUSADA PELO BANCO"},
    {44, "044-NUMERO DE DIAS PARA BAIXA AUTOMÁTICA INVÁLIDO"},
    {45, "045-TITULO SEM INSTRUÇÃO DE PROTESTO OU BAIXADO/LIQUIDADO"},
    {46, "046-SUSTAÇÃO DE PROTESTO NÃO PERMITIDA PARA O TITULO"},
    {47, "047-TITULO SEM INSTRUÇÃO E BAIXA AUTOMÁTICA OU JÁ BAIXADO/LIQUIDADO"},
    {48, "048-RECUSADO CARTÓRIO SEM CUSTAS"},
    {49, "049-RECUSADO CARTÓRIO COM CUSTAS"},
    {50, "050-CONVÊNIO SEM CÓDIGO DO BOLETO PERSONALIZADO CADASTRADO OU CÓDIGO INFORMADO DIFERENTE DO CADASTRADO"},
    {51, "051-PROTESTO RECUSADO PELO CARTÓRIO"},
    {52, "052-QUANTIDADE DE PARCELAS INVÁLIDA"},
    {53, "053-ARQUIVO EXCEDEU A QUANTIDADE DE LINHAS PERMITIDAS"},
    {54, "054-CONVENIO NÃO PERMITE MENSAGEM PERSONALIZADA"},
};
constexpr TMotivo kMotivosInstrucaoRejeitadaVotorantim[] = {
    {36, "036-ABATIMENTO: VALOR DE ABATIMENTO INVÁLIDO"},
    {37, "037-ALTERAÇÃO DE VALOR: VALOR NOMINAL INVÁLIDO"},
    {38, "038-PRORROGAÇÃO: DATA DE PRORROGAÇÃO INVÁLIDA"},
    {39, "039-ALTERAÇÃO DE VENCIMENTO: DATA DE VENCIMENTO MENOR QUE A DATA ATUAL OU INVÁLIDA"},
    {40, "040-ALTERAÇÃO DE VALOR MINIMO: VALOR MINIMO INVÁLIDO"},
    {41, "041-ALTERAÇÃO DE VALOR MAXIMO: VALOR MAXIMO INVÁLIDO"},
    {42, "042-ALTERAÇÃO DE VALOR MINIMO E MAXIMO: VALOR MINIMO E/O MAXIMO INVÁLIDO(S)"},
    {43, "043-BAIXA: TITULO JÁ BAIXADO, LIQUIDADO, COM INSTRUÇAÕ DE PROTESTO OU RECUSADA PELO BANCO"},
    {44, "044-ALTERAÇÃO DE BAIXA AUTOMATICA: NUMERO DE DIAS PARA BAIXA AUTOMÁTICA INVÁLIDO"},
    {45, "045-NÃO PROTESTAR: TITULO SEM INSTRUÇÃO DE PROTESTO OU BAIXADO/LIQUIDADO"},
    {46, "046-SUSTAR PROTESTO: SUSTAÇÃO DE PROTESTO NÃO PERMITIDA PARA O TITULO"},
    {47, "047-NÃO BAIXAR AUTOMATICAMENTE: TITULO SEM INSTRUÇÃO E BAIXA AUTOMÁTICA OU JÁ BAIXADO/LIQUIDADO"},
    {48, "048-RECUSADO CARTÓRIO: RECUSADO CARTÓRIO SEM CUSTAS"},
    {49, "049-RECUSADO CARTÓRIO: RECUSADO CARTÓRIO COM CUSTAS"},
    {51, "051-PROTESTO RECUSADO: PROTESTO RECUSADO PELO CARTÓRIO"},
    {52, "052-QUANTIDADE DE PARCELAS INVÁLIDA: QUANTIDADE DE PARCELAS INVÁLIDA"},
};

// Header (type 0), CNAB 400 — Banco Votorantim, "Cobrança CNAB 400".
constexpr TCampoCnab kHeader400Votorantim[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e literal remessa"},
    {12, 26, 'X', "Literal serviço"},
    {27, 46, 'X', "Brancos"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 99, 'X', "Nome do banco"},
    {100, 105, '9', "Data de gravação"},
    {106, 389, 'X', "Brancos"},
    {390, 391, 'X', "Identificação do sistema"},
    {392, 394, '9', "Número da remessa"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Detail (type 1), CNAB 400 — same layout.
constexpr TCampoCnab kDetalhe400Votorantim[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 3, '9', "Tipo de inscrição da empresa"},
    {4, 17, 'X', "CNPJ/CPF da empresa"},
    {18, 19, '9', "Zeros"},
    {20, 29, '9', "Convênio"},
    {30, 37, 'X', "Brancos"},
    {38, 62, 'B', "Uso da empresa"},
    {63, 72, '9', "Nosso número"},
    {73, 75, '9', "Carteira"},
    {76, 77, '9', "Código de ocorrência"},
    {78, 87, 'X', "Número do documento"},
    {88, 93, '9', "Data de vencimento"},
    {94, 106, '9', "Valor do título"},
    {107, 109, '9', "Código do banco"},
    {110, 114, '9', "Agência"},
    {115, 116, '9', "Espécie do título"},
    {117, 117, 'X', "Aceite"},
    {118, 123, '9', "Data de emissão"},
    {124, 125, 'X', "Instrução 1"},
    {126, 127, 'X', "Instrução 2"},
    {128, 137, 'X', "Brancos"},
    {138, 150, '9', "Juros de mora por dia"},
    {151, 156, '9', "Data limite para desconto"},
    {157, 169, '9', "Valor do desconto"},
    {170, 182, '9', "Valor do IOF"},
    {183, 195, '9', "Valor do abatimento"},
    {196, 197, '9', "Tipo de inscrição do sacado"},
    {198, 211, 'X', "CNPJ/CPF do sacado"},
    {212, 251, 'X', "Nome do sacado"},
    {252, 288, 'X', "Endereço do sacado"},
    {289, 291, 'X', "Brancos"},
    {292, 303, 'X', "Bairro do sacado"},
    {304, 311, '9', "CEP do sacado"},
    {312, 326, 'X', "Cidade do sacado"},
    {327, 328, 'X', "UF do sacado"},
    {329, 368, 'X', "Nome do sacador/avalista"},
    {369, 374, '9', "Data de vencimento"},
    {375, 376, '9', "Dias para protesto"},
    {377, 377, '9', "Zero"},
    {378, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Trailer (type 9), CNAB 400 — same layout.
constexpr TCampoCnab kTrailer400Votorantim[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

const TRegistroCnab kRegistros400Votorantim[] = {
    {"Header", 400, Marca400('0'), kHeader400Votorantim},
    {"Transação", 400, Marca400('1'), kDetalhe400Votorantim},
    {"Trailer", 400, Marca400('9'), kTrailer400Votorantim},
};

[[noreturn]] void Cnab240Votorantim() { throw rtl::Exception("CNAB 240 não implementado."); }

}  // namespace

TRUViBancoVotorantim::TRUViBancoVotorantim(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosVotorantim) {}

std::span<const TRegistroCnab> TRUViBancoVotorantim::RegistrosCnab() const { return kRegistros400Votorantim; }

std::string TRUViBancoVotorantim::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  fpModulo.CalculoPadrao();
  fpModulo.Documento = titulo.NossoNumero();
  fpModulo.Calcular();
  return fpModulo.ModuloFinal() == 0 ? "1" : std::to_string(fpModulo.DigitoFinal());
}

std::string TRUViBancoVotorantim::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  return ZerosEsquerda(rtl::Trim(Cedente().Convenio), 10) + "500" + ZerosEsquerda(MontarCampoNossoNumero(titulo), 10) +
         "00";
}

std::string TRUViBancoVotorantim::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return ZerosEsquerda(rtl::RightStr(titulo.NossoNumero(), 9), 9);
}

std::string TRUViBancoVotorantim::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  return ZerosEsquerda(rtl::RightStr(c.Agencia(), 5), 5) + " / " + NumeroDeDigitos(c.Conta(), 8) +
         ZerosEsquerda(c.ContaDigito, 1);
}

std::string TRUViBancoVotorantim::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescricaoDoTipoListado(kTabelaOcorrenciasVotorantim, LayoutRemessa(), tipo);
}

std::string TRUViBancoVotorantim::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  std::span<const TMotivo> tabela;
  if (tipo == toRetornoRegistroRecusado) tabela = kMotivosRegistroRecusadoVotorantim;
  else if (tipo == toRetornoInstrucaoRejeitada) tabela = kMotivosInstrucaoRejeitadaVotorantim;
  else return "";
  if (const TMotivo* m = ProcurarMotivo(tabela, codMotivo)) return std::string(m->Texto);
  return MotivoNaoListado(codMotivo, 3);
}

std::string TRUViBancoVotorantim::GerarRegistroHeader240(int) { Cnab240Votorantim(); }
std::string TRUViBancoVotorantim::GerarRegistroTransacao240(TRUViTitulo&) { Cnab240Votorantim(); }
std::string TRUViBancoVotorantim::GerarRegistroTrailler240(rtl::TStringList&) { Cnab240Votorantim(); }
void TRUViBancoVotorantim::LerRetorno240(const TLinhasRetorno&) { Cnab240Votorantim(); }

void TRUViBancoVotorantim::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400Votorantim[0], {"01REMESSA01", "COBRANCA", "", Cedente().NomeCedente, "655", "BANCO VOTORANTIM S/A",
                                   DataCnab(Agora(), "ddmmyy"), "", "CL", std::to_string(numeroRemessa), "000001"})));
}

void TRUViBancoVotorantim::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const std::string especie = rtl::Trim(titulo.EspecieDoc);
  const std::string vencimento = DataCnab(titulo.Vencimento(), "ddmmyy");
  remessa.Add(MontarRegistro(
      kRegistros400Votorantim[1],
      {"1", c.TipoInscricao == pFisica ? "01" : "02", ZerosEsquerda(Documento(c.CNPJCPF()), 14), "00",
       ZerosEsquerda(c.Convenio, 10), "", titulo.NumeroDocumento, titulo.NossoNumero(),
       ZerosEsquerda(titulo.Carteira(), 3),
       MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome),
       ZerosEsquerda(titulo.NumeroDocumento, 10), vencimento, Centavos(titulo.ValorDocumento()), "655",
       ZerosEsquerda(rtl::RightStr(c.Agencia(), 5), 5), especie == "DS" ? "08" : especie == "CC" ? "31" : "01",
       titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyy"),
       ZerosEsquerda(rtl::Trim(titulo.Instrucao1), 2), ZerosEsquerda(rtl::Trim(titulo.Instrucao2), 2), "",
       Centavos(titulo.ValorMoraJuros), DataCnab(titulo.DataDesconto, "ddmmyy"), Centavos(titulo.ValorDesconto),
       Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento),
       s.Pessoa == pFisica ? "01" : s.Pessoa == pJuridica ? "02" : "03", ZerosEsquerda(Documento(s.CNPJCPF), 14),
       s.NomeSacado, rtl::Trim(s.Logradouro) + " " + rtl::Trim(s.Numero), "", s.Bairro, rtl::OnlyNumber(s.CEP),
       s.Cidade, s.UF, s.SacadoAvalista.NomeAvalista, vencimento,
       DiasCnab(titulo, titulo.DiasDeProtesto, 2, "DiasDeProtesto"), "0", "", std::to_string(remessa.Count() + 1)}));
}

void TRUViBancoVotorantim::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(MontarRegistro(kRegistros400Votorantim[2], {"9", "", std::to_string(remessa.Count() + 1)}));
}

void TRUViBancoVotorantim::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  // The issuer's kind and document are in the first detail: a file without one has nothing to read.
  if (retorno.Count() < 3)
    throw rtl::Exception(boleto.NomeArqRetorno + ": o arquivo de retorno do " + fpNome + " não tem registro de detalhe");
  const std::string codigo = TextoTrim(header, 27, 36);
  boleto.DataArquivo = Data(retorno, header, 100, 102, 104, 2);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 395, 400));
  TRUViCedente& cedente = Cedente();
  if (!boleto.LeCedenteRetorno && codigo != ZerosEsquerda(cedente.CodigoCedente, 10))
    throw rtl::Exception("Código do Cedente do arquivo inválido " + codigo);
  const std::string_view primeira = retorno[1];
  cedente.TipoInscricao = Inteiro(primeira, 2, 3) == 1 ? pFisica : pJuridica;
  if (boleto.LeCedenteRetorno) DocumentoCedenteRetorno(Texto(primeira, 4, 17));

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = Texto(linha, 38, 62);
    t.SetNossoNumero(Texto(linha, 63, 72));
    const int ocorrencia = static_cast<int>(Inteiro(linha, 101, 102));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
    t.SetCarteira(Texto(linha, 99, 100));
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    if (ocorrencia == 3 || ocorrencia == 16) {
      for (int coluna = 367; coluna <= 373; coluna += 2) {
        const std::string motivo = Texto(linha, coluna, coluna + 1);
        if (motivo == "00") continue;
        t.MotivoRejeicaoComando.Add(motivo);
        t.DescricaoMotivoRejeicaoComando.Add(
            CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(Inteiro(linha, coluna, coluna + 1))));
      }
    }
    t.NumeroDocumento = Texto(linha, 117, 126);
    if (Coluna(linha, 147, 148) != "00") t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    t.SetValorDocumento(Valor(linha, 153, 165));
    const int64_t especie = Inteiro(linha, 174, 175);
    t.EspecieDoc = especie == 1 ? "DM" : especie == 8 ? "DS" : especie == 31 ? "CC" : Texto(linha, 174, 175);
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    t.ValorOutrasDespesas = Valor(linha, 189, 201);
    t.ValorIOF = Valor(linha, 215, 227);
    t.ValorAbatimento = Valor(linha, 228, 240);
    t.ValorDesconto = Valor(linha, 241, 253);
    t.ValorPago = Valor(linha, 254, 266);
    t.ValorMoraJuros = Valor(linha, 267, 279).ToDouble();
    t.ValorOutrosCreditos = Valor(linha, 280, 292);
    if (Coluna(linha, 296, 297) != "00") t.DataCredito = Data(retorno, linha, 296, 298, 300, 2);
  }
}

}  // namespace boleto
